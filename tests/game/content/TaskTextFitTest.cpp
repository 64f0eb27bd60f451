// The content build's measure of the task texts: run on a small tree, it names each text that
// does not fit the screen that shows it, and fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CaseDirectory.h"

namespace {

// Runs the check on `resRoot`; returns its exit status and everything it printed.
int runCheck(const std::string& resRoot, std::string& output) {
  const std::string command = std::string(TASK_TEXT_FIT) + " '" + resRoot + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A small tree: the fixture `name` with the label fonts the content build ships, and `built`
// (files or folders of the built tree) beside them.
std::string fixtureWith(const std::string& name, std::vector<std::string> built = {}) {
  namespace fs = std::filesystem;
  const fs::path root = freshCaseDirectory() / name;
  fs::copy(fs::path(THREEBOARDS_TEST_DATA) / name, root, fs::copy_options::recursive);
  built.push_back("res/fonts");
  for (const std::string& part : built) {
    fs::create_directories((root / part).parent_path());
    fs::copy(fs::path(THREEBOARDS_RES_ROOT) / part, root / part, fs::copy_options::recursive);
  }
  return root.string();
}

TEST(TaskTextFitTest, NamesEachTextThatDoesNotFitItsScreenAndFails) {
  std::string output;
  EXPECT_EQ(runCheck(fixtureWith("textfit"), output), 1) << output;
  const char* reported[] = {
      "task 1 (9) on the in-game tip: \"Win 9 bonus seconds in one game\"",  // wider than the band
      "task 4 (1) on the task ladder",                                       // the form for one: 3 lines
      "task 6 (3) on the help page",                                         // more lines than the row
      "task 8 is set by a level but has no short or long text",
  };
  for (const char* line : reported) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  for (const char* fits : {"task 0 (", "task 4 (10)", "task 4 (2)"}) {
    EXPECT_EQ(output.find(fits), std::string::npos) << fits << "\n" << output;
  }
}

// Counters on pictures: the shop's top row before its fix (the gold counter under the banner), a
// counter too big for its pill, and the task count at a target too long for its frame are named;
// the shop as shipped, a counter on a pill that stands on a card, and one beside its pill are not.
TEST(TaskTextFitTest, NamesEachCounterThatLeavesItsPictureOrMeetsAnother) {
  std::string output;
  const std::string tree =
      fixtureWith("counterfit", {"res/font", "res/task", "res/gametex.plist", "res/gametex.png",
                                 "res/ui/title_shop.png", "res/ui/shop_page.png"});
  EXPECT_EQ(runCheck(tree, output), 1) << output;
  const char* reported[] = {
      "res/ShopBefore.csb: \"Num_Gold\" showing \"99999\"",
      "meets \"Sprite_Title\"",
      "res/Counters.csb: \"Num_TooBig\" showing \"99\"",
      "leaves its picture \"Sprite_Big\"",
      "leaves its frame taskbound.png",
  };
  for (const char* line : reported) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  for (const char* fits : {"ShopAfter.csb", "Num_OnCard", "Num_Beside", "does not load", "task 0 ("}) {
    EXPECT_EQ(output.find(fits), std::string::npos) << fits << "\n" << output;
  }
}

TEST(TaskTextFitTest, PassesTheShippedContent) {
  std::string output;
  EXPECT_EQ(runCheck(THREEBOARDS_RES_ROOT, output), 0) << output;
  EXPECT_EQ(output, "");
}

}  // namespace
