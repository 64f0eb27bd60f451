// Asset file access: search paths under a resource root, whole-file reads, the writable directory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

using Data = std::vector<std::uint8_t>;

class FileUtils {
 public:
  // The process-wide instance; created on first use. Safe from any thread.
  static FileUtils* getInstance();
  // Deletes the instance (tests use it to start clean).
  static void destroyInstance();

  // The directory that relative search paths hang from (ends with '/'); default: the current
  // directory, or on a phone the top of the APK's assets ("").
  void setResourceRoot(const std::string& dir);
  const std::string& getResourceRoot() const { return resourceRoot_; }

  // Relative paths are taken under the resource root; absolute ones as they are.
  // The resource root itself is always searched last.
  void addSearchPath(const std::string& path, bool front = false);
  // Takes out the search path `path` added (named as it was given); no such path does nothing.
  void removeSearchPath(const std::string& path);
  void setSearchPaths(const std::vector<std::string>& paths);
  std::vector<std::string> getSearchPaths() const;

  // Full path of an asset name, or "" when no search path holds it (logged once per name).
  // Absolute names are returned as they are when they exist (or their twin in the chosen set).
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // Content sets: the pictures drawn at N texels per design point live in a twin tree "xN/" under
  // the resource root, marked by its "xN/set.txt". While set N is chosen, each search path under
  // the root is tried in its twin first, so files the set lacks come from the 1x tree.
  // Chooses the smallest set of at least `texelsPerPoint` found under the root, else the largest
  // (1 when the root has none); returns its scale. A set is checked the first time it is wanted
  // (its marker's scale, the files it lists and their texel sizes); one that fails is logged once
  // and never chosen.
  int chooseContentScale(float texelsPerPoint);
  int getContentScale() const;
  // Texels per design point of the set holding a full path: N inside "xN/" under the root, else 1.
  int contentScaleOfPath(const std::string& fullPath) const;
  // How log lines name a found file: its path under the root, so a file of a set says so
  // ("x2/res/gametex.png", "res/gametex.png"); a path elsewhere as it is.
  std::string nameInRoot(const std::string& fullPath) const;

  // Whole-file reads through the search paths (or absolute paths), with SDL's file streams, which
  // also open the APK's assets on a phone; empty on failure.
  Data getDataFromFile(const std::string& name) const;
  std::string getStringFromFile(const std::string& name) const;

  // How a whole-file read ended: read (maybe empty), no such file, or a file that is there but
  // could not be read (permission, I/O error).
  enum class ReadStatus { Ok, Missing, Unreadable };
  // Reads like getDataFromFile into `out` (cleared first) and says which of the three it was;
  // a missing file is the caller's to report.
  ReadStatus readWholeFile(const std::string& name, Data& out) const;
  // Replaces the step that reads a found file (`fullPath`) into `out`, false on failure; tests use
  // it to fail reads. An empty hook restores the real read.
  using ReadHook = std::function<bool(const std::string& fullPath, Data& out)>;
  void setReadHook(ReadHook hook);

  // The writable directory, absolute and ending with '/', created on first use.
  // Desktop default (ApplicationName): $<dataDirVariable>, else $XDG_DATA_HOME/<dataFolder>/, else
  // ~/.local/share/<dataFolder>/.
  std::string getWritablePath() const;
  // A relative `dir` is taken from the working directory now, once.
  void setWritablePath(const std::string& dir);
  // `dir` made absolute against the working directory ("" stays "").
  static std::string absoluteDirectory(const std::string& dir);

  // Writes bytes to a full path (replacing it); returns false on any failure.
  bool writeDataToFile(const Data& data, const std::string& fullPath) const;
  bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

 private:
  FileUtils();
  static std::string withSlash(const std::string& dir);
  void logMissingOnce(const std::string& name) const;
  // The first existing file for `name` (absolute, else through the search paths, then the root), or "".
  std::string locate(const std::string& name) const;
  // Opens and reads a found file; false (logged) on failure.
  [[nodiscard]] static bool readFound(const std::string& path, Data& out);

  std::string resourceRoot_;
  std::vector<std::string> searchPaths_;    // as full directories ending with '/'
  int contentScale_ = 1;                    // the chosen content set
  std::map<int, std::string> setProblems_;  // sets checked so far: why each is unusable, "" if whole
  mutable std::string writablePath_;
  mutable std::set<std::string> reportedMissing_;
  ReadHook readHook_;
  mutable std::mutex mutex_;
};

}  // namespace engine
