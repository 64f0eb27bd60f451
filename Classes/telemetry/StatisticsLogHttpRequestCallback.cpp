/*
 * Judges each answer in stages: transport and HTTP status first, then the result code in the body.
 * StatisticsLog routes its responses here; the outcome is only reported, and no request is sent
 * again.
 */
#include "StatisticsLogHttpRequestCallback.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

StatisticsLogHttpRequestCallback* StatisticsLogHttpRequestCallback::shared() {
  // Never released, so response handlers can hold the bare pointer.
  static StatisticsLogHttpRequestCallback* const instance = new StatisticsLogHttpRequestCallback();
  return instance;
}

void StatisticsLogHttpRequestCallback::onHttpRequestCompleted(engine::HttpClient*,
                                                              engine::HttpResponse* response) {
  if (!response) return;
  const engine::HttpRequest* request = response->getHttpRequest();
  engine::logInfo("StatisticsLog", "Http status code:%ld ,tag = %s", response->getResponseCode(),
                  request ? request->getTag().c_str() : "");
  if (!response->isSucceed() || response->getResponseCode() != 200) {
    engine::logWarn("StatisticsLog", "response failed");
    engine::logWarn("StatisticsLog", "error buffer:%s", response->getErrorBuffer().c_str());
    return;
  }
  // The server's verdict: the body starts with a big-endian 32-bit result code, 0 for accepted.
  const std::vector<char>& body = response->getResponseData();
  // Too short to hold a code, so no verdict is drawn.
  if (body.size() < 4) return;
  std::uint32_t result = 0;
  // Bytes 0, 0, 1, 2 give 258. The unsigned cast keeps bytes above 127 from being sign-extended
  // into the higher bits.
  for (int i = 0; i < 4; ++i)
    result = (result << 8) | static_cast<std::uint8_t>(body[static_cast<std::size_t>(i)]);
  ENGINE_ASSERT(result == 0, "error rtn value");
}
