// The content build's measure of the task texts: run on a small tree, it names each text that
// does not fit the screen that shows it, and fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

// A small tree: the fixture `name` with the label fonts the content build ships.
std::string fixtureWithFonts(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path root = freshCaseDirectory() / name;
  fs::copy(fs::path(THREEBOARDS_TEST_DATA) / name, root, fs::copy_options::recursive);
  fs::copy(fs::path(THREEBOARDS_RES_ROOT) / "res/fonts", root / "res/fonts", fs::copy_options::recursive);
  return root.string();
}

TEST(TaskTextFitTest, NamesEachTextThatDoesNotFitItsScreenAndFails) {
  std::string output;
  EXPECT_EQ(runCheck(fixtureWithFonts("textfit"), output), 1) << output;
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

}  // namespace
