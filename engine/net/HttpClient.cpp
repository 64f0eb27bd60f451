#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "HttpWorker.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

HttpClient* s_instance = nullptr;

}  // namespace

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {
  if (request_) request_->retain();
}

HttpResponse::~HttpResponse() {
  if (request_) request_->release();
}

HttpClient* HttpClient::getInstance() {
  if (!s_instance) s_instance = new HttpClient();
  return s_instance;
}

void HttpClient::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

HttpClient::HttpClient() {
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker_ = std::make_unique<Worker>();
}

HttpClient::~HttpClient() {
  std::vector<HttpResponse*> dropped = worker_->stop();
  if (!dropped.empty()) logInfo("http", "shut down with %zu requests unanswered", dropped.size());
  for (HttpResponse* response : dropped) response->release();
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  HttpJob job;
  job.response = new HttpResponse(request);
  job.director = Director::getInstance();
  job.connectTimeoutMs = connectTimeoutMs_;
  job.totalTimeoutMs = totalTimeoutMs_;
  if (!worker_->enqueue(job, queueLimit_)) {
    logWarn("http", "request not queued (queue full): %s", request->getUrl().c_str());
    job.response->setErrorBuffer("request queue full");
    post(job.director, job.response);
  }
}

void HttpClient::post(Director* director, HttpResponse* response) {
  std::shared_ptr<HttpResponse> owned(response, [](HttpResponse* r) { r->release(); });
  director->performInEngineThread([owned] {
    const HttpResponseCallback& callback = owned->getHttpRequest()->getResponseCallback();
    if (callback) callback(s_instance, owned.get());
  });
}

void HttpClient::setTimeoutForConnect(long milliseconds) { connectTimeoutMs_ = milliseconds; }

void HttpClient::setTimeoutForRead(long milliseconds) { totalTimeoutMs_ = milliseconds; }

void HttpClient::setQueueLimit(std::size_t limit) { queueLimit_ = limit; }

}  // namespace engine
