// Without a JVM the game runs on: every bridge call is skipped, and the log says so once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaBridge.h"
#include "LogCapture.h"
#include "PlatformFunc.h"

namespace {

TEST(NoJvmBridge, CallsAreSkippedWithOneLogLine) {
  LogCapture log;

  EXPECT_FALSE(startJavaBridge("/nonexistent/threeboards-bridge.jar"));
  PlatformFunc::sendStatistics("Paused", "");
  PlatformFunc::openUrl("https://example.org/");
  PlatformFunc::shareToWX(0, "text", "/tmp/none.jpg");
  PlatformFunc::exitGame();
  EXPECT_EQ(PlatformFunc::getAppVal("appname"), "");
  std::vector<std::string> names = {"kept"};
  PlatformFunc::getAssetNameVector("res", "", names);
  EXPECT_EQ(names, std::vector<std::string>{"kept"});

  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("bridge calls are skipped"), std::string::npos) << lines[0];
}

}  // namespace
