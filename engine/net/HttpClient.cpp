/*
 * Sends HTTP requests from the engine thread and brings the answers back there for the call-backs.
 * send wraps a request in a response and queues it with the worker; finished responses land in the
 * outbox, and drain, run through the Director, hands them out. One reference to the response
 * travels along this path, and the last stop releases it. The count of outstanding requests keeps
 * a drain queued while answers are due.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cstdlib>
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

HttpOutbox::~HttpOutbox() {
  for (HttpResponse* response : finished) response->release();
}

void HttpOutbox::put(HttpResponse* response) {
  std::lock_guard<std::mutex> lock(mutex);
  finished.push_back(response);
}

std::vector<HttpResponse*> HttpOutbox::take() {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<HttpResponse*> taken;
  taken.swap(finished);
  return taken;
}

HttpClient* HttpClient::getInstance() {
  if (!s_instance) {
    s_instance = new HttpClient();
    // A program that never shuts the client down still stops its thread before the libraries go.
    static const bool stopAtExit = std::atexit([] { destroyInstance(); }) == 0;
    (void)stopAtExit;
  }
  return s_instance;
}

void HttpClient::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

HttpClient::HttpClient() : outbox_(std::make_shared<HttpOutbox>()) {
  worker_ = std::make_unique<Worker>(outbox_);
}

HttpClient::~HttpClient() {
  // stop joins the thread first, so the worker can add nothing to the outbox once it is emptied
  // here.
  std::vector<HttpResponse*> dropped = worker_->stop();
  for (HttpResponse* response : outbox_->take()) dropped.push_back(response);
  if (!dropped.empty()) logInfo("http", "shut down with %zu requests unanswered", dropped.size());
  for (HttpResponse* response : dropped) response->release();
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  HttpJob job;
  job.response = new HttpResponse(request);
  job.connectTimeoutMs = connectTimeoutMs_;
  job.totalTimeoutMs = totalTimeoutMs_;
  if (!worker_->enqueue(job, queueLimit_)) {
    logWarn("http", "request not queued (queue full): %s", request->getUrl().c_str());
    job.response->setErrorBuffer("request queue full");
    // A refused request is answered through the outbox too, so its call-back comes from drain and
    // not from inside send.
    outbox_->put(job.response);
  }
  ++outstanding_;
  scheduleDrain();
}

void HttpClient::scheduleDrain() {
  Director* director = Director::getInstance();
  if (drainQueuedOn_ == director) return;
  drainQueuedOn_ = director;
  // The queued function may outlive this client; comparing outboxes tells whether the present
  // client is the one that queued it.
  std::weak_ptr<HttpOutbox> outbox = outbox_;
  director->performInEngineThread([outbox] {
    const std::shared_ptr<HttpOutbox> alive = outbox.lock();
    if (alive && s_instance && s_instance->outbox_ == alive) s_instance->drain();
  });
}

void HttpClient::drain() {
  // Cleared first, so that a send made in a call-back can queue the next drain.
  drainQueuedOn_ = nullptr;
  std::vector<HttpResponse*> finished = outbox_->take();
  outstanding_ -= std::min(outstanding_, finished.size());
  for (std::size_t i = 0; i < finished.size(); ++i) {
    HttpResponse* response = finished[i];
    // Once a call-back has deleted this client, only the pointer may be compared; the remaining
    // responses are released without a call-back.
    if (s_instance == this) {
      const HttpResponseCallback& callback = response->getHttpRequest()->getResponseCallback();
      if (callback) callback(this, response);
    }
    response->release();
  }
  // A call-back may have shut the client down; otherwise keep looking while answers are due.
  if (s_instance == this && outstanding_ > 0) scheduleDrain();
}

void HttpClient::setTimeoutForConnect(long milliseconds) { connectTimeoutMs_ = milliseconds; }

// The limit covers the whole transfer, connecting included, and applies to requests sent from now
// on.
void HttpClient::setTimeoutForRead(long milliseconds) { totalTimeoutMs_ = milliseconds; }

void HttpClient::setQueueLimit(std::size_t limit) { queueLimit_ = limit; }

}  // namespace engine
