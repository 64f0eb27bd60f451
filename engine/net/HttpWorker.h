// The client's transfer thread: runs queued requests through one libcurl multi handle, a few at a time,
// and puts each finished response into the client's outbox. It never touches the engine.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

// Finished responses waiting for the engine thread; whoever destroys it releases what is left.
struct HttpOutbox {
  std::mutex mutex;
  std::vector<HttpResponse*> finished;
  ~HttpOutbox();
  void put(HttpResponse* response);
  std::vector<HttpResponse*> take();
};

// One queued request: its response (already holding the request) and the settings it was sent with.
struct HttpJob {
  HttpResponse* response = nullptr;
  long connectTimeoutMs = 0;
  long totalTimeoutMs = 0;
};

class HttpClient::Worker {
 public:
  // Without a libcurl multi handle no thread starts and every enqueue fails.
  explicit Worker(std::shared_ptr<HttpOutbox> outbox);
  ~Worker();  // stops the thread if stop() was not called

  // Adds a job unless `limit` jobs already wait; false when full. Any thread.
  bool enqueue(const HttpJob& job, std::size_t limit);
  // Aborts every transfer, joins the thread and returns the responses that never finished.
  std::vector<HttpResponse*> stop();

 private:
  void run();

  std::shared_ptr<HttpOutbox> outbox_;
  std::mutex mutex_;
  std::deque<HttpJob> queue_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, touched by the thread only after construction
  std::vector<HttpResponse*> undelivered_;
  std::thread thread_;
};

}  // namespace engine
