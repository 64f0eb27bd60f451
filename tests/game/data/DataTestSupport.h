// Shared set-up of the data tests: fixtures as the resource root, a fresh writable directory,
// no singletons left over, and the log lines of each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AchievementData.h"
#include "CaseDirectory.h"
#include "PlayerData.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writableDir_ = freshCaseDirectory("data-");
    engine::FileUtils::destroyInstance();
    useResources("");
    engine::FileUtils::getInstance()->setWritablePath(writableDir_.string() + "/");
    sink_ =
        engine::addLogSink([this](engine::LogLevel, const std::string& module, const std::string& message) {
          lines_.push_back(module + ": " + message);
        });
  }

  void TearDown() override {
    AchievementData::purge();
    ShopData::purge();
    XMLTextData::purge();
    PlayerData::purge();
    engine::removeLogSink(sink_);
    engine::FileUtils::destroyInstance();
    std::filesystem::permissions(writableDir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(writableDir_);
  }

  // Takes the fixtures of `sub` ("" for the good ones, "bad" for malformed ones) as the assets.
  static void useResources(const std::string& sub) {
    engine::FileUtils::getInstance()->setResourceRoot(std::string(THREEBOARDS_TEST_DATA) + "/" + sub);
  }

  std::string savePath() const { return (writableDir_ / "savedata").string(); }

  // Log lines seen so far that contain `text`.
  int linesWith(const std::string& text) const {
    int count = 0;
    for (const auto& line : lines_) count += line.find(text) != std::string::npos;
    return count;
  }

  std::filesystem::path writableDir_;
  std::vector<std::string> lines_;
  int sink_ = 0;
};
