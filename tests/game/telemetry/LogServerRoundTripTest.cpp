// The event-log client against the development log server (tools/logserver), run as a child process.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "PumpUntil.h"
#include "StatisticsLog.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

// Passed to posix_spawn below so that the child runs with this process's own environment.
extern char** environ;

namespace {

// The log server on a port it picks; stopped (by its pid) when this goes away.
class LogServerProcess {
 public:
  // Starts the server and blocks until its first output line is complete or its output ends. If
  // any step fails, url() stays empty, which the test checks before it sends anything.
  LogServerProcess(const std::string& store, const std::string& keyFile) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end. This process closes its own copy
    // of that end after the spawn; while it stayed open, the read loop would never see the end of
    // the output of a child that died before printing a line.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {"/usr/bin/python3",
                                     THREEBOARDS_LOGSERVER,
                                     "serve",
                                     "--port",
                                     "0",
                                     "--store",
                                     store,
                                     "--key-file",
                                     keyFile};
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn
    // returns. The closing null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave the pid undefined on failure; -1 keeps the
    // read loop and the destructor away from it.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // First line: "logserver: listening on http://127.0.0.1:PORT/".
    std::string line;
    char c;
    while (pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::size_t at = line.find("http://");
    if (at != std::string::npos) url_ = line.substr(at);
  }
  // The wait after the signal collects the exit status, so no zombie process stays behind.
  ~LogServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& url() const { return url_; }

 private:
  pid_t pid_ = -1;
  std::string url_;
};

TEST(LogServerRoundTrip, ServerAcceptsAndStoresWhatTheClientSends) {
  const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
  const std::string store = dir + "records.jsonl";
  // Records left by an earlier run would satisfy the searches at the end.
  std::remove(store.c_str());
  std::ofstream(dir + "key.txt") << "round-trip-key\n";
  LogServerProcess server(store, dir + "key.txt");
  ASSERT_NE(server.url(), "");

  LogCapture log;
  auto count = [&](const std::string& part) { return log.matching(part).size(); };

  auto* client = new StatisticsLog();
  client->init(server.url(), "&game=tb", "round-trip-key");
  client->sendLogData("OpenGame", "gold_120_item_1_0_3", "");
  client->sendLogData("GameContinue", "gold_120_item_1_0,3", "");
  // The wait's result is not checked here: if it gives up early, the exact count on the next line
  // fails. Both answers must be in before a count of zero errors means anything.
  pumpUntil([&] { return count("Http status code:") >= 2; });
  EXPECT_EQ(count("Http status code:200 ,tag = POST"), 2u);
  EXPECT_EQ(count("error rtn value"), 0u);

  // A client with another key is told so by a non-zero result code.
  client->init(server.url(), "", "other-key");
  // The same client now signs with a key that differs from the one in the server's key file.
  client->sendLogData("Paused", "", "");
  pumpUntil([&] { return count("error rtn value") >= 1; });
  EXPECT_EQ(count("error rtn value"), 1u);

  std::ifstream stored(store);
  std::ostringstream text;
  text << stored.rdbuf();
  EXPECT_NE(text.str().find("\"name\": \"OpenGame\", \"payload\": \"gold_120_item_1_0_3\""),
            std::string::npos);
  // The comma in this payload is also the separator between the fields of a record, so this shows
  // that the server does not cut the payload there.
  EXPECT_NE(text.str().find("\"payload\": \"gold_120_item_1_0,3\""), std::string::npos);
  EXPECT_EQ(text.str().find("Paused"), std::string::npos);

  StatisticsLog::purge();
  engine::HttpClient::destroyInstance();
  engine::Director::destroyInstance();
}

}  // namespace
