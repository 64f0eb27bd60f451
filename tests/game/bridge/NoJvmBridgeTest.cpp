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
  // The calls a player would miss (toast, exit question, address and share reports) are shown by
  // the game itself instead; the screens' tests cover them.
  PlatformFunc::sendStatistics("Paused", "");
  EXPECT_EQ(PlatformFunc::getAppVal("appname"), "");
  std::vector<std::string> names = {"kept"};
  PlatformFunc::getAssetNameVector("res", "", names);
  EXPECT_EQ(names, std::vector<std::string>{"kept"});

  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("bridge calls are skipped"), std::string::npos) << lines[0];
}

}  // namespace
