// The log server's answers: status, success flag, error text and body as the client hands them over.
#include "FuzzSupport.h"
#include "StatisticsLogHttpRequestCallback.h"
#include "engine/net/HttpClient.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  return 0;
}

// Byte 0: success flag; bytes 1-2: status code; the rest is the body and the error text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  auto* request = new engine::HttpRequest();
  request->setTag("fuzz");
  auto* response = new engine::HttpResponse(request);
  request->release();
  response->setSucceed(data[0] & 1);
  response->setResponseCode(long(data[1]) << 8 | data[2]);
  const std::string rest = fuzz::asText(data + 3, size - 3);
  response->responseData().assign(rest.begin(), rest.end());
  response->setErrorBuffer(rest);
  StatisticsLogHttpRequestCallback::shared()->onHttpRequestCompleted(nullptr, response);
  response->release();
  return 0;
}
