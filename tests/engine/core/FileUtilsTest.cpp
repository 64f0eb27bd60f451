/*
 * Builds a small resource tree in a temporary directory and checks how file names are resolved,
 * read and written there. Names go through the search paths in order, and a chosen content set is
 * looked at before the plain tree. The fixture collects the log lines of the files module, so
 * tests can check both the result and what was reported. FileUtils is a single shared instance
 * that remembers paths and findings, so it is destroyed whenever a test needs a clean start. Some
 * tests also change the environment, the application name or the working directory, and put them
 * back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/ApplicationName.h"
#include "engine/engine.h"

using namespace engine;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fileutils-XXXXXX";
    // mkdtemp writes the final name into the array, which is why it is no string literal. The
    // slash is added because file names are appended to root directly.
    root = std::string(mkdtemp(pattern)) + "/";
    std::system(("mkdir -p " + root + "res/sub").c_str());
    write("res/gametex.plist", "plist");
    write("res/sub/a.txt", "in sub");
    write("top.txt", "root");
    // An instance left from elsewhere could still hold other search paths, so a new one is made
    // before the root is set.
    FileUtils::destroyInstance();
    files = FileUtils::getInstance();
    files->setResourceRoot(root);
    files->addSearchPath("res");
    sink = addLogSink([this](LogLevel level, const std::string& module, const std::string& m) {
      if (module == "files") lines.push_back(m);
    });
  }
  void TearDown() override {
    // The sink captures this fixture and must not outlive it.
    removeLogSink(sink);
    FileUtils::destroyInstance();
    std::system(("rm -rf " + root).c_str());
  }
  // The directory must exist already. The temporary stream is closed at the end of the statement,
  // so the file is complete for the very next read.
  void write(const std::string& name, const std::string& text) { std::ofstream(root + name) << text; }

  std::string root;
  FileUtils* files = nullptr;
  std::vector<std::string> lines;
  int sink = 0;
};

TEST_F(FileUtilsTest, SearchPathsResolveNamesInOrder) {
  EXPECT_EQ(files->getStringFromFile("gametex.plist"), "plist");
  // A name that already starts with res/ is found from the root, just like top.txt, which is not
  // in res at all.
  EXPECT_EQ(files->getStringFromFile("res/gametex.plist"), "plist");
  EXPECT_EQ(files->getStringFromFile("top.txt"), "root");
  EXPECT_EQ(files->getStringFromFile("sub/a.txt"), "in sub");
  write("override.txt", "front");
  write("res/override.txt", "res");
  EXPECT_EQ(files->getStringFromFile("override.txt"), "res");
  // Passing true puts the root ahead of res. The name was resolved a moment ago, so that earlier
  // answer must not be reused once the paths have changed.
  files->addSearchPath(root, true);
  EXPECT_EQ(files->getStringFromFile("override.txt"), "front");
}

TEST_F(FileUtilsTest, MissingFileIsLoggedOnceAndReadsEmpty) {
  EXPECT_TRUE(files->getDataFromFile("nothere.png").empty());
  EXPECT_TRUE(files->getStringFromFile("nothere.png").empty());
  EXPECT_FALSE(files->isFileExist("nothere.png"));
  // Three requests for the same missing name leave one line in the log.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("nothere.png"), std::string::npos);
}

TEST_F(FileUtilsTest, WholeFilesReadByteForByte) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The length is given because the text holds zero bytes, at which a plain literal would end. The
  // line ends and 0x1a would show any reading in text mode.
  std::string binary("\0\xff\r\n\x1a\0end", 9);
  std::string large(200 * 1024 + 7, 'x');  // beyond one read buffer
  // Scattered bytes that differ from their neighbours reveal a block that was lost, doubled or
  // moved, which a run of x alone would hide.
  for (size_t i = 0; i < large.size(); i += 4093) large[i] = static_cast<char>(i);
  const Case cases[] = {{"empty.bin", ""}, {"binary.bin", binary}, {"large.bin", large}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(root + "res/" + c.name, std::ios::binary) << c.bytes;
    const Data data = files->getDataFromFile(c.name);
    EXPECT_EQ(std::string(data.begin(), data.end()), c.bytes);
  }
  // An empty file is a valid file: it reads as no bytes and is not reported as missing.
  EXPECT_TRUE(lines.empty());
}

TEST_F(FileUtilsTest, ADirectoryIsNoFile) {
  // On Linux a directory can be opened for reading, so a successful open does not prove that there
  // is a file.
  EXPECT_FALSE(files->isFileExist("sub"));
  EXPECT_TRUE(files->getDataFromFile("sub").empty());
  EXPECT_TRUE(files->getDataFromFile(root + "res").empty());
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndWritten) {
  // Both missing levels are created, and the path comes back with a slash at its end.
  files->setWritablePath(root + "data/deep");
  std::string dir = files->getWritablePath();
  EXPECT_EQ(dir, root + "data/deep/");
  EXPECT_TRUE(files->writeStringToFile("saved", dir + "f.txt"));
  EXPECT_EQ(files->getStringFromFile(dir + "f.txt"), "saved");
  // Writing a file does not create its directories; it reports failure instead.
  EXPECT_FALSE(files->writeStringToFile("x", root + "no/such/dir/f.txt"));
}

TEST_F(FileUtilsTest, TheChosenSetIsSearchedFirstAndTheOneTimesTreeFillsItsGaps) {
  std::system(("mkdir -p " + root + "x2/res").c_str());
  write("x2/res/gametex.plist", "plist 2x");
  EXPECT_EQ(files->chooseContentScale(1.44f), 1);  // a folder without its marker is no set
  // The first line names the scale and each further line a file with its size. The dash means that
  // no size is checked, which this plain text needs as it has none to read. The marker arrives
  // after a failed choice, so that choice must not be final.
  write("x2/set.txt", "2\nres/gametex.plist -\n");
  EXPECT_EQ(files->chooseContentScale(0.6f), 1);
  EXPECT_EQ(files->getStringFromFile("gametex.plist"), "plist");
  // 1.44 lies between the sets and takes the larger one, while 0.6 above was served by the 1x
  // tree.
  EXPECT_EQ(files->chooseContentScale(1.44f), 2);
  const struct {
    std::string name, text, path;
  } cases[] = {
      {"gametex.plist", "plist 2x", root + "x2/res/gametex.plist"},
      {"res/gametex.plist", "plist 2x", root + "x2/res/gametex.plist"},
      {root + "res/gametex.plist", "plist 2x", root + "x2/res/gametex.plist"},  // named in full
      {"sub/a.txt", "in sub", root + "res/sub/a.txt"},                          // not in the set
      {"top.txt", "root", root + "top.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files->getStringFromFile(c.name), c.text) << c.name;
    EXPECT_EQ(files->fullPathForFilename(c.name), c.path) << c.name;
  }
  EXPECT_EQ(files->contentScaleOfPath(root + "x2/res/gametex.plist"), 2);
  EXPECT_EQ(files->contentScaleOfPath(root + "res/gametex.plist"), 1);
  // The folder name x2 alone does not count; it has to lie under the resource root.
  EXPECT_EQ(files->contentScaleOfPath("/elsewhere/x2/res/gametex.plist"), 1);
  EXPECT_TRUE(lines.empty());
}

// The start of a PNG file: enough for its size to be read.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  // These 16 bytes are the PNG signature, the header chunk's length of 13 and its name. The count
  // is given because of the zero bytes among them.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {width, height}) {
    // PNG stores numbers with the highest byte first, so a width of 20 becomes 00 00 00 14.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char((v >> shift) & 0xFF);
  }
  // Five more bytes complete the 13 of the header: 4 for the width, 4 for the height and these.
  return bytes + std::string(5, '\0');
}

std::string sheetWithSize(int width, int height) {
  // The size of a sheet is read from its metadata, so no frames are needed.
  return "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>size</key><string>{" +
         std::to_string(width) + "," + std::to_string(height) + "}</string></dict></dict></plist>";
}

std::string fontWithSize(int width, int height) {
  // The common line carries the texture size as scaleW and scaleH; the other values only make up a
  // plausible font file.
  return "info face=\"a\" size=20\ncommon lineHeight=24 base=20 scaleW=" + std::to_string(width) +
         " scaleH=" + std::to_string(height) + " pages=1\npage id=0 file=\"f.png\"\n";
}

TEST_F(FileUtilsTest, ASetThatIsNotWholeOrNotOfItsScaleIsNotChosenAndSaysWhy) {
  std::system(("mkdir -p " + root + "x2/res/font " + root + "res/font").c_str());
  const std::string marker =
      "2\nres/logo.png 20x10\nres/gametex.plist 64x32\nres/font/score.fnt 128x64\nres/font/score.png 128x64\n"
      "res/notes.txt -\n";
  const std::string whole[][2] = {{"res/logo.png", pngHeader(20, 10)},
                                  {"res/gametex.plist", sheetWithSize(64, 32)},
                                  {"res/font/score.fnt", fontWithSize(128, 64)},
                                  {"res/font/score.png", pngHeader(128, 64)},
                                  {"res/notes.txt", "any"}};
  const struct {
    const char* damage;
    std::string file, bytes;  // what is written over the whole set ("" bytes: deleted)
    const char* why;          // what the one line must say
  } cases[] = {
      {"whole", "", "", nullptr},
      {"a picture deleted", "x2/res/logo.png", "", "x2/res/logo.png is missing"},
      {"a sheet deleted", "x2/res/gametex.plist", "", "x2/res/gametex.plist is missing"},
      {"a font page deleted", "x2/res/font/score.png", "", "x2/res/font/score.png is missing"},
      {"an unmeasured file deleted", "x2/res/notes.txt", "", "x2/res/notes.txt is missing"},
      {"a 1x picture copied in", "x2/res/logo.png", pngHeader(10, 5),
       "x2/res/logo.png is 10x5 texels, not the 20x10"},
      {"a 1x sheet copied in", "x2/res/gametex.plist", sheetWithSize(32, 16),
       "x2/res/gametex.plist is 32x16"},
      {"a 1x font copied in", "x2/res/font/score.fnt", fontWithSize(64, 32),
       "x2/res/font/score.fnt is 64x32"},
      {"a damaged picture", "x2/res/logo.png", "not a png at all, not at all",
       "x2/res/logo.png has no readable size"},
      {"a marker of garbage", "x2/set.txt", "\x01\x02garbage\n",
       "x2/set.txt does not start with the line \"2\""},
      {"a marker of another scale", "x2/set.txt", "3\n" + marker.substr(2),
       "does not start with the line \"2\""},
      {"a marker with a bad line", "x2/set.txt", marker + "res/ui/a.png 20 x 10\n",
       "x2/set.txt line 7 is not"},
      {"a marker leaving the set", "x2/set.txt", "2\n../res/logo.png 20x10\n", "x2/set.txt line 2 is not"},
      {"a marker listing nothing", "x2/set.txt", "2\n", "x2/set.txt lists no files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    // Every case starts from the whole set with a fresh marker and then damages one file, so no
    // damage carries over to the next case.
    std::system(("rm -rf " + root + "x2/res/*").c_str());
    std::system(("mkdir -p " + root + "x2/res/font").c_str());
    write("x2/set.txt", marker);
    for (const auto& file : whole) write("x2/" + file[0], file[1]);
    if (!c.file.empty()) {
      // Deleting comes first, and only a case with bytes writes the file again; empty bytes leave
      // it missing.
      std::remove((root + c.file).c_str());
      if (!c.bytes.empty()) write(c.file, c.bytes);
    }
    // The outcome of the check is remembered by the instance, so each case needs a new one to have
    // its files looked at again.
    FileUtils::destroyInstance();
    files = FileUtils::getInstance();
    files->setResourceRoot(root);
    files->addSearchPath("res");
    lines.clear();
    EXPECT_EQ(files->chooseContentScale(2), c.why ? 1 : 2);
    // 1.5 also asks for the 2x set. It must get the same answer without a second line in the log.
    EXPECT_EQ(files->chooseContentScale(1.5f), c.why ? 1 : 2);  // checked once, said once
    if (!c.why) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("content set x2/"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the 1x set is used"), std::string::npos) << lines[0];
    // After a refusal names resolve to the 1x tree, even for those files of the set that are in
    // order.
    EXPECT_EQ(files->fullPathForFilename("gametex.plist"), root + "res/gametex.plist");
  }
}

// The default writable directory is named after the application, as it told the engine.
TEST_F(FileUtilsTest, DefaultWritableDirectoryFollowsTheApplicationName) {
  const ApplicationName saved = applicationName();
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate what getenv returned. The old pointer is
  // afterwards only compared with null, which tells an unset variable from an empty one.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  ApplicationName name;
  name.dataFolder = "some game";
  name.dataDirVariable = "SOME_GAME_DATA_DIR";
  setApplicationName(name);
  setenv("XDG_DATA_HOME", (root + "xdg").c_str(), 1);
  unsetenv("SOME_GAME_DATA_DIR");
  // A new instance is needed for the changed name and environment to be taken into account.
  FileUtils::destroyInstance();
  // With its own variable unset, the directory is XDG_DATA_HOME plus the application's folder
  // name.
  const std::string fromFolder = FileUtils::getInstance()->getWritablePath();
  // The application's own variable wins over XDG_DATA_HOME and is used as it stands, with no
  // folder name added.
  setenv("SOME_GAME_DATA_DIR", (root + "named/").c_str(), 1);
  FileUtils::destroyInstance();
  const std::string fromVariable = FileUtils::getInstance()->getWritablePath();
  unsetenv("SOME_GAME_DATA_DIR");
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  // The name belongs to the whole process, so later tests would otherwise get this one.
  setApplicationName(saved);

  EXPECT_EQ(fromFolder, root + "xdg/some game/");
  EXPECT_EQ(fromVariable, root + "named/");
}

TEST_F(FileUtilsTest, RelativeWritableDirectoriesBecomeAbsoluteOnce) {
  // A relative writable directory is taken from the working directory at the time it is set,
  // so later joins never fall back on the resource search.
  char* before = getcwd(nullptr, 0);
  const char* oldEnv = std::getenv("THREEBOARDS_DATA_DIR");
  const std::string savedEnv = oldEnv ? oldEnv : "";
  ASSERT_EQ(chdir(root.c_str()), 0);
  setenv("THREEBOARDS_DATA_DIR", "envrel", 1);
  FileUtils::destroyInstance();
  FileUtils* fromEnvironment = FileUtils::getInstance();
  fromEnvironment->setResourceRoot(root);
  fromEnvironment->addSearchPath("res");
  const std::string envDir = fromEnvironment->getWritablePath();
  fromEnvironment->setWritablePath("rel/data");
  // A decoy: if the path stayed relative, the search through res could find this file as
  // rel/data/savedata and return the wrong text.
  write("res/rel/data/savedata", "a resource, not the save");
  EXPECT_TRUE(fromEnvironment->writeStringToFile("saved", fromEnvironment->getWritablePath() + "savedata"));
  // From here a relative path would no longer lead to the saved file, so reading it back proves
  // that the directory was made absolute when it was set.
  ASSERT_EQ(chdir("/"), 0);
  const std::string dir = fromEnvironment->getWritablePath();
  const std::string saved = fromEnvironment->getStringFromFile(dir + "savedata");
  // The working directory is restored before the results are compared, so a failed comparison
  // cannot leave the process elsewhere.
  ASSERT_EQ(chdir(before), 0);
  std::free(before);
  if (oldEnv)
    setenv("THREEBOARDS_DATA_DIR", savedEnv.c_str(), 1);
  else
    unsetenv("THREEBOARDS_DATA_DIR");

  EXPECT_EQ(envDir, root + "envrel/");
  EXPECT_EQ(dir, root + "rel/data/");
  EXPECT_EQ(saved, "saved");
}

TEST_F(FileUtilsTest, ReadsTellMissingFromUnreadable) {
  write("top.txt", "root");
  write("empty.txt", "");
  Data data;
  EXPECT_EQ(files->readWholeFile("top.txt", data), FileUtils::ReadStatus::Ok);
  EXPECT_EQ(std::string(data.begin(), data.end()), "root");
  // The same buffer held \"root\" before, so an empty file has to replace the old contents and
  // still count as Ok.
  EXPECT_EQ(files->readWholeFile("empty.txt", data), FileUtils::ReadStatus::Ok);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(files->readWholeFile("nothere.txt", data), FileUtils::ReadStatus::Missing);

  // An I/O error on a file that is there, as a permission or a broken device gives.
  files->setReadHook(
      [](const std::string& path, Data&) { return path.find("top.txt") == std::string::npos; });
  // The hook returns false for this path, which stands for a failed read. A caller can thus tell a
  // file that is there but cannot be read from one that does not exist.
  EXPECT_EQ(files->readWholeFile("top.txt", data), FileUtils::ReadStatus::Unreadable);
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(files->getDataFromFile("top.txt").empty());
  files->setReadHook(nullptr);
  // The failure must not stick to the name: the file reads normally once the hook is gone.
  EXPECT_EQ(files->getStringFromFile("top.txt"), "root");
}

}  // namespace
