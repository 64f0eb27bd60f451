// Posts every analytics event to the log server over HTTP, each request signed with the MD5 digest
// of the key followed by the time. The Java side creates and configures it (nativeInit).
#pragma once

#include <string>

class StatisticsLog {
 public:
  // The new client becomes the current instance (m_inst) and posts every event the game sends from
  // then on. Engine thread only.
  StatisticsLog();
  // Clears m_inst when this is the current instance.
  ~StatisticsLog();
  StatisticsLog(const StatisticsLog&) = delete;
  StatisticsLog& operator=(const StatisticsLog&) = delete;

  // The current client, or null before the Java side has initialised one. Never creates one.
  // The instance stays owned by this class (see purge); engine thread only.
  static StatisticsLog* getInstance();
  // Deletes the current client, if any, and clears the pointer.
  static void purge();

  // Stores the server address (the request URL), the extra parameters appended to every body and
  // the key, and marks the client initialised.
  void init(const std::string& serverUrl, const std::string& extraParams, const std::string& key);

  // Queues one POST record "time,name,payload,extra;" to the server and returns at once.
  // Does nothing before init or without a server address. Engine thread only.
  void sendLogData(const char* name, const char* payload, const char* extra);
  // Writes the verification value for `time` into `out` (32 lower-case hex digits and a NUL;
  // `out` must hold 33 bytes).
  void getVerifyKey(long time, char* out) const;
  // The request body sendLogData posts for one record at `time` (tests check it byte for byte).
  std::string buildBody(long time, const char* name, const char* payload, const char* extra) const;

  static StatisticsLog* m_inst;

 private:
  bool initialized_ = false;
  std::string serverUrl_;
  std::string extraParams_;
  std::string key_;     // only ever hashed: never logged, stored or sent
  int listenerId_ = 0;  // its listener on the game's events
};
