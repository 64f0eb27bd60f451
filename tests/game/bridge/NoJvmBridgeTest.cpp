// Without a JVM the game runs on: every bridge call is skipped, and the log says so once.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "JavaBridge.h"
#include "PlatformFunc.h"
#include "engine/core/Log.h"

namespace {

TEST(NoJvmBridge, CallsAreSkippedWithOneLogLine) {
  std::mutex mutex;
  std::vector<std::string> lines;
  const int sink =
      engine::addLogSink([&](engine::LogLevel, const std::string& module, const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(module + ": " + message);
      });

  EXPECT_FALSE(startJavaBridge("/nonexistent/threeboards-bridge.jar"));
  PlatformFunc::sendStatistics("Paused", "");
  PlatformFunc::openUrl("https://example.org/");
  PlatformFunc::shareToWX(0, "text", "/tmp/none.jpg");
  PlatformFunc::exitGame();
  EXPECT_EQ(PlatformFunc::getAppVal("appname"), "");
  std::vector<std::string> names = {"kept"};
  PlatformFunc::getAssetNameVector("res", "", names);
  EXPECT_EQ(names, std::vector<std::string>{"kept"});

  engine::removeLogSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("bridge calls are skipped"), std::string::npos) << lines[0];
}

}  // namespace
