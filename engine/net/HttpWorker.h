// The client's transfer thread: runs queued requests through one libcurl multi handle, a few at a time,
// and posts each finished response to the engine thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

class Director;

// One queued request: its response (already holding the request) and the settings it was sent with.
struct HttpJob {
  HttpResponse* response = nullptr;
  Director* director = nullptr;  // where the finished response is posted
  long connectTimeoutMs = 0;
  long totalTimeoutMs = 0;
};

class HttpClient::Worker {
 public:
  // Without a libcurl multi handle no thread starts and every enqueue fails.
  Worker();
  ~Worker();  // stops the thread if stop() was not called

  // Adds a job unless `limit` jobs already wait; false when full. Any thread.
  bool enqueue(const HttpJob& job, std::size_t limit);
  // Aborts every transfer, joins the thread and returns the responses that were never posted.
  std::vector<HttpResponse*> stop();

 private:
  void run();
  // Hands a finished response to the engine thread.
  static void post(const HttpJob& job);

  std::mutex mutex_;
  std::deque<HttpJob> queue_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, touched by the thread only after construction
  std::vector<HttpResponse*> undelivered_;
  std::thread thread_;
};

}  // namespace engine
