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

TEST_F(FileUtilsTest, WritablePathIsCreatedAndWritten) {
  files->setWritablePath(root + "data/deep");
  std::string dir = files->getWritablePath();
  EXPECT_EQ(dir, root + "data/deep/");
  EXPECT_TRUE(files->writeStringToFile("saved", dir + "f.txt"));
  EXPECT_EQ(files->getStringFromFile(dir + "f.txt"), "saved");
  EXPECT_FALSE(files->writeStringToFile("x", root + "no/such/dir/f.txt"));
}

TEST_F(FileUtilsTest, TheChosenSetIsSearchedFirstAndTheOneTimesTreeFillsItsGaps) {
  std::system(("mkdir -p " + root + "x2/res").c_str());
  write("x2/res/gametex.plist", "plist 2x");
  EXPECT_EQ(files->chooseContentScale(0.6f), 1);
  EXPECT_EQ(files->getStringFromFile("gametex.plist"), "plist");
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
  EXPECT_EQ(files->contentScaleOfPath("/elsewhere/x2/res/gametex.plist"), 1);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
