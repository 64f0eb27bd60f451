/*
 * Turns game events into signed POST requests. Construction subscribes to GameEventSink, init
 * supplies the address and key, and from then on each delivered event passes through sendLogData,
 * which builds the body and queues it. Events that arrive before init are dropped, not kept.
 */
#include "StatisticsLog.h"

#include <ctime>

#include "CryptoCodec.h"
#include "GameEventSink.h"
#include "StatisticsLogHttpRequestCallback.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

StatisticsLog* StatisticsLog::m_inst = nullptr;

StatisticsLog::StatisticsLog() {
  m_inst = this;
  listenerId_ = GameEventSink::addListener(
      [this](const char* name, const std::string& payload) { sendLogData(name, payload.c_str(), ""); });
}

StatisticsLog::~StatisticsLog() {
  // The listener captures this object, so it must be gone before the object is.
  GameEventSink::removeListener(listenerId_);
  // Deleting an older client leaves a newer current one in place.
  if (m_inst == this) m_inst = nullptr;
}

StatisticsLog* StatisticsLog::getInstance() { return m_inst; }

// The destructor clears m_inst; with no client, deleting null does nothing.
void StatisticsLog::purge() { delete m_inst; }

void StatisticsLog::init(const std::string& serverUrl, const std::string& extraParams,
                         const std::string& key) {
  serverUrl_ = serverUrl;
  extraParams_ = extraParams;
  key_ = key;
  initialized_ = true;
}

void StatisticsLog::getVerifyKey(long time, char* out) const {
  std::string hex = CryptoCodec::md5Hex(key_ + std::to_string(time));
  if (hex.size() != 32) hex.assign(32, '0');  // the digest failed (logged): a key the server refuses
  hex.copy(out, 32);
  out[32] = '\0';
}

// For time 100, name "Buy", payload "3" and no extra, the action field reads "100,Buy,3,;". The
// extra parameters are appended as they stand, so they must bring their own leading "&".
std::string StatisticsLog::buildBody(long time, const char* name, const char* payload,
                                     const char* extra) const {
  char verifyKey[33];
  getVerifyKey(time, verifyKey);
  std::string body = "verifyKey=";
  body += verifyKey;
  body += "&action=" + std::to_string(time) + "," + (name ? name : "") + "," + (payload ? payload : "") +
          "," + (extra ? extra : "") + ";";
  body += "&cached=false";
  body += extraParams_;
  return body;
}

void StatisticsLog::sendLogData(const char* name, const char* payload, const char* extra) {
  if (!initialized_ || serverUrl_.empty()) return;
  // Read once, so the time in the record is the one that was hashed.
  const long now = static_cast<long>(std::time(nullptr));
  const std::string body = buildBody(now, name, payload, extra);

  auto* request = new engine::HttpRequest();
  request->setUrl(serverUrl_);
  request->setRequestType(engine::HttpRequest::Type::Post);
  request->setRequestData(body.data(), body.size());
  request->setTag("POST");
  engine::logInfo("StatisticsLog", "log post: %s", body.c_str());
  StatisticsLogHttpRequestCallback* callback = StatisticsLogHttpRequestCallback::shared();
  // Captures the shared callback rather than this client, so an answer may arrive after purge.
  request->setResponseCallback([callback](engine::HttpClient* client, engine::HttpResponse* response) {
    callback->onHttpRequestCompleted(client, response);
  });
  engine::HttpClient::getInstance()->send(request);
  request->release();
}
