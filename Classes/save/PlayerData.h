// Everything that outlives a launch: a table of integer keys to text values, kept in the
// file "savedata" in the writable directory as one line of Base64.
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>

class PlayerData {
 public:
  // The instance, created on first use (loads the save file, then fills the defaults).
  // Owned by the class until purge. Engine thread only, like every operation below.
  static PlayerData* getInstance();
  // Deletes the instance (which saves) and clears the pointer; no-op when there is none.
  static void purge();

  // Stores the decimal text of `value`, held inside the key's range for gold, best score, level
  // and item counts; does not save.
  void setData(int key, int value);
  // Adds `delta` to the stored number without overflow (held inside the key's range); returns
  // the stored result. Does not save.
  int addData(int key, int delta);
  // Stores the text unchanged; does not save.
  void setData(int key, std::string& value);
  // The stored text, or "0" when absent or empty.
  std::string getDataString(int key);
  // The stored text's leading decimal number; 0 when absent, empty or not a number.
  int getDataInt(int key);
  // False exactly when the stored text reads as "0" (absent and empty included).
  bool getDataBool(int key);

  // Loads the table from the save file (called by getInstance); numbers past their range are
  // held inside it and logged.
  void readPlayerData();
  // Rewrites the whole save file from the table; the old file stays whole on failure. Writes
  // nothing while a save that could not be read (or kept aside) is left as it is, nor while another
  // running copy owns the writable directory. Inside a
  // `SaveBatch` it only marks the save as due.
  void writePlayerData();

  // While one lives, saves asked for are held back; the outermost one writes the save once as it
  // goes, if any was asked for (a busy physics step asks several times, each a synced write).
  class SaveBatch {
   public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
  };

  // Reads a Base64 file into `text`: its leading whole "key:value;" entries. A file that is not
  // exactly a well-formed table is first kept as "<name>.bad" (then ".bad.2", ... so older copies
  // survive). With `inWritableDir` the name is taken in the writable directory. False when the
  // file is missing, empty, unreadable or does not decode; an unreadable file, or a damaged one
  // that could not be kept aside, is never written over.
  [[nodiscard]] bool readFileData(const char* name, std::string& text, bool inWritableDir);
  // Writes `text` plus a terminating NUL as Base64, replacing the file atomically.
  bool writeFileData(const char* name, std::string& text, bool inWritableDir);

  // The whole table, and replacing it (a replay plays on the values its game started from).
  const std::map<int, std::string>& values() const { return table_; }
  void setValues(const std::map<int, std::string>& values) { table_ = values; }
  // While set, writePlayerData hands the save file's bytes to `sink` instead of writing the file
  // (a replay must not change the save); an empty function restores writing.
  void setWriteSink(std::function<void(const std::string&)> sink) { writeSink_ = std::move(sink); }
  // Told the key of every read (the recorder keeps the values a game read); empty for none.
  void setReadObserver(std::function<void(int)> observer) { readObserver_ = std::move(observer); }

  // Why this run's progress is not kept: the save on disk is there but unreadable, or damaged and
  // could not be kept aside (either is left as it is), or another running copy owns the directory.
  enum class NotKept { No, SaveUnreadable, SaveNotKeptAside, AnotherCopy };
  NotKept progressNotKept() const;

  // Fills the first-launch defaults (keys 201, 301-304, 4, 5 set to "1" where absent or empty).
  void init();

  // True when the local hour is 6 to 17 inclusive.
  static bool isDayTime();
  // The day test for a given hour (0-23).
  static bool isDayHour(int hour);
  // "d" for day, "n" for night (a static text).
  static const char* getDayChar(bool day);

  virtual ~PlayerData();

  // The instance getInstance built (owned by the class), or null before it or after purge.
  static PlayerData* pydt;

  PlayerData(const PlayerData&) = delete;
  PlayerData& operator=(const PlayerData&) = delete;

 private:
  // Save entries are plain digits whatever the global C++ locale is (no "1.234").
  PlayerData() { buffer_.imbue(std::locale::classic()); }
  std::string pathFor(const char* name, bool inWritableDir) const;
  // Holds the bounded keys read from the file inside their ranges, logging each one changed.
  void clampLoadedNumbers();

  NotKept leaveFileAlone_ = NotKept::No;  // when set, the save on disk must not be replaced this run
  int batches_ = 0;                       // SaveBatch objects alive
  bool saveDue_ = false;                  // a save was asked for inside them

  std::stringstream buffer_;
  std::map<int, std::string> table_;
  std::function<void(const std::string&)> writeSink_;
  std::function<void(int)> readObserver_;
};
