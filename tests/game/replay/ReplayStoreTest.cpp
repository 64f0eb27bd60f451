// Keeping the replays in the writable directory when what is there is hostile: a directory, a pipe
// or a link where best.replay goes, a link for replays/ itself. The game goes on; nothing is written
// through a link; a writer never waits on a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "CaseDirectory.h"
#include "ReplayStore.h"
#include "engine/core/FileUtils.h"

namespace {

namespace fs = std::filesystem;

class ReplayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshCaseDirectory();
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
  }
  void TearDown() override { engine::FileUtils::getInstance()->setWritablePath(""); }
  fs::path dir_;
};

TEST_F(ReplayStoreTest, WhateverStandsAtTheBestReplayTheGameGoesOn) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
    bool replaced;
  } cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, false},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_ / "replays");
    fs::create_directory(dir_ / "replays");
    const fs::path best = dir_ / "replays" / "best.replay";
    c.make(best);
    Replay replay;
    replay.outcome.score = 5;
    ReplayStore::keep(replay);
    ReplayStore::finishWriting();
    EXPECT_TRUE(fs::is_regular_file(dir_ / "replays" / "last.replay")) << c.what;
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(best)), c.replaced) << c.what;
  }
}

TEST_F(ReplayStoreTest, ALinkForTheReplaysFolderIsNotFollowed) {
  fs::create_directory(dir_ / "elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "replays");
  ReplayStore::keep(Replay());
  ReplayStore::finishWriting();
  EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
}

}  // namespace
