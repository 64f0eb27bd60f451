#include "telemetry/StatisticsLog.h"

#include <openssl/evp.h>

#include <cstdio>
#include <ctime>

#include "GameEventSink.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "telemetry/StatisticsLogHttpRequestCallback.h"

StatisticsLog* StatisticsLog::m_inst = nullptr;

StatisticsLog::StatisticsLog() {
  m_inst = this;
  listenerId_ = GameEventSink::addListener(
      [this](const char* name, const std::string& payload) { sendLogData(name, payload.c_str(), ""); });
}

StatisticsLog::~StatisticsLog() {
  GameEventSink::removeListener(listenerId_);
  if (m_inst == this) m_inst = nullptr;
}

StatisticsLog* StatisticsLog::getInstance() { return m_inst; }

void StatisticsLog::purge() { delete m_inst; }

void StatisticsLog::init(const std::string& serverUrl, const std::string& extraParams,
                         const std::string& key) {
  serverUrl_ = serverUrl;
  extraParams_ = extraParams;
  key_ = key;
  initialized_ = true;
}

void StatisticsLog::getVerifyKey(long time, char* out) const {
  const std::string text = key_ + std::to_string(time);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
    engine::logError("StatisticsLog", "MD5 digest failed");
    length = 0;
  }
  for (unsigned int i = 0; i < 16; ++i) std::snprintf(out + 2 * i, 3, "%02x", i < length ? digest[i] : 0u);
  out[32] = '\0';
}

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
  const long now = static_cast<long>(std::time(nullptr));
  const std::string body = buildBody(now, name, payload, extra);

  auto* request = new engine::HttpRequest();
  request->setUrl(serverUrl_);
  request->setRequestType(engine::HttpRequest::Type::Post);
  request->setRequestData(body.data(), body.size());
  request->setTag("POST");
  engine::logInfo("StatisticsLog", "log post: %s", body.c_str());
  StatisticsLogHttpRequestCallback* callback = StatisticsLogHttpRequestCallback::shared();
  request->setResponseCallback([callback](engine::HttpClient* client, engine::HttpResponse* response) {
    callback->onHttpRequestCompleted(client, response);
  });
  engine::HttpClient::getInstance()->send(request);
  request->release();
}
