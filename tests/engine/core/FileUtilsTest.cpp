#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/engine.h"

using namespace engine;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fileutils-XXXXXX";
    root = std::string(mkdtemp(pattern)) + "/";
    std::system(("mkdir -p " + root + "res/sub").c_str());
    write("res/gametex.plist", "plist");
    write("res/sub/a.txt", "in sub");
    write("top.txt", "root");
    FileUtils::destroyInstance();
    files = FileUtils::getInstance();
    files->setResourceRoot(root);
    files->addSearchPath("res");
    sink = addLogSink([this](LogLevel level, const std::string& module, const std::string& m) {
      if (module == "files") lines.push_back(m);
    });
  }
  void TearDown() override {
    removeLogSink(sink);
    FileUtils::destroyInstance();
    std::system(("rm -rf " + root).c_str());
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(root + name) << text; }

  std::string root;
  FileUtils* files = nullptr;
  std::vector<std::string> lines;
  int sink = 0;
};

TEST_F(FileUtilsTest, SearchPathsResolveNamesInOrder) {
  EXPECT_EQ(files->getStringFromFile("gametex.plist"), "plist");
  EXPECT_EQ(files->getStringFromFile("res/gametex.plist"), "plist");
  EXPECT_EQ(files->getStringFromFile("top.txt"), "root");
  EXPECT_EQ(files->getStringFromFile("sub/a.txt"), "in sub");
  write("override.txt", "front");
  write("res/override.txt", "res");
  EXPECT_EQ(files->getStringFromFile("override.txt"), "res");
  files->addSearchPath(root, true);
  EXPECT_EQ(files->getStringFromFile("override.txt"), "front");
}

TEST_F(FileUtilsTest, MissingFileIsLoggedOnceAndReadsEmpty) {
  EXPECT_TRUE(files->getDataFromFile("nothere.png").empty());
  EXPECT_TRUE(files->getStringFromFile("nothere.png").empty());
  EXPECT_FALSE(files->isFileExist("nothere.png"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("nothere.png"), std::string::npos);
}

TEST_F(FileUtilsTest, WholeFilesReadByteForByte) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string binary("\0\xff\r\n\x1a\0end", 9);
  std::string large(200 * 1024 + 7, 'x');  // beyond one read buffer
  for (size_t i = 0; i < large.size(); i += 4093) large[i] = static_cast<char>(i);
  const Case cases[] = {{"empty.bin", ""}, {"binary.bin", binary}, {"large.bin", large}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(root + "res/" + c.name, std::ios::binary) << c.bytes;
    const Data data = files->getDataFromFile(c.name);
    EXPECT_EQ(std::string(data.begin(), data.end()), c.bytes);
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(FileUtilsTest, ADirectoryIsNoFile) {
  EXPECT_FALSE(files->isFileExist("sub"));
  EXPECT_TRUE(files->getDataFromFile("sub").empty());
  EXPECT_TRUE(files->getDataFromFile(root + "res").empty());
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndWritten) {
  files->setWritablePath(root + "data/deep");
  std::string dir = files->getWritablePath();
  EXPECT_EQ(dir, root + "data/deep/");
  EXPECT_TRUE(files->writeStringToFile("saved", dir + "f.txt"));
  EXPECT_EQ(files->getStringFromFile(dir + "f.txt"), "saved");
  EXPECT_FALSE(files->writeStringToFile("x", root + "no/such/dir/f.txt"));
}

}  // namespace
