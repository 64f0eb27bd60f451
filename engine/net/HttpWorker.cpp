/*
 * Turns queued jobs into libcurl transfers on one background thread and writes each outcome into
 * the job's response. enqueue and stop share the queue and the stopping flag with run under the
 * mutex, and both wake the poll so that the loop notices at once. Within run, startTransfer
 * prepares a handle, appendBody collects the body while libcurl performs, and finishTransfer sets
 * the status or error before the response goes to the outbox. Only after joining the thread does
 * stop free the multi handle and collect what was left.
 */
#include "HttpWorker.h"

#include <curl/curl.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace engine {
namespace {

// Transfers run side by side; the rest wait in the queue.
constexpr std::size_t kMaxActiveTransfers = 4;
// A body larger than this aborts the transfer rather than filling memory.
constexpr std::size_t kMaxResponseBytes = 16u << 20;
// The longest sleep of the loop; socket activity, libcurl's own timers or a wake-up end it sooner.
constexpr int kPollMs = 1000;

// One running transfer. libcurl keeps pointers to this object and its error buffer, so it must not
// move while the handle lives; the response is not owned here.
struct Transfer {
  HttpJob job;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;

  ~Transfer() {
    // The handle goes before the header list, which it still points to.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::vector<char>& body = transfer->job.response->responseData();
  const size_t bytes = size * count;
  // Returning less than was offered makes libcurl abort the transfer. The limit is 16,777,216
  // bytes: with 16,770,000 held, a piece of 16,384 would make 16,786,384, so it is refused, while
  // a body of exactly the limit passes.
  if (body.size() + bytes > kMaxResponseBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  body.insert(body.end(), data, data + bytes);
  return bytes;
}

std::unique_ptr<Transfer> startTransfer(const HttpJob& job) {
  auto transfer = std::make_unique<Transfer>();
  transfer->job = job;
  HttpRequest* request = job.response->getHttpRequest();
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  transfer->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request->getUrl().c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (request->getRequestType() == HttpRequest::Type::Post) {
    const std::vector<char>& data = request->getRequestData();
    // The size must be set before the copy: libcurl copies that many bytes, and without it would
    // stop at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(data.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, data.empty() ? "" : data.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  // No "Expect: 100-continue" round trip: small bodies go out at once, whatever the server supports.
  if (request->getRequestType() == HttpRequest::Type::Post)
    transfer->headers = curl_slist_append(nullptr, "Expect:");
  for (const std::string& line : request->getHeaders()) {
    transfer->headers = curl_slist_append(transfer->headers, line.c_str());
  }
  if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  return transfer;
}

// Fills the response from the finished transfer.
void finishTransfer(Transfer& transfer, CURLcode result) {
  HttpResponse* response = transfer.job.response;
  // Stays 0 when no server answered.
  long code = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
  response->setResponseCode(code);
  if (result != CURLE_OK) {
    // The most specific reason wins: an aborted oversized body would otherwise be reported as a
    // mere write error, and the generic text serves only when libcurl left no message.
    std::string error = transfer.tooLarge   ? "response body too large"
                        : transfer.error[0] ? transfer.error
                                            : curl_easy_strerror(result);
    response->setErrorBuffer(error);
  } else if (code < 200 || code >= 300) {
    // Redirects are not followed, so a 301 ends here as an error just as a 404 does; a body that
    // came with it stays in the response.
    response->setErrorBuffer("server answered HTTP " + std::to_string(code));
  } else {
    response->setSucceed(true);
  }
}

}  // namespace

HttpClient::Worker::Worker(std::shared_ptr<HttpOutbox> outbox) : outbox_(std::move(outbox)) {
  // libcurl's global set-up runs once per process, even when the client is destroyed and made
  // again.
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  if (multi_) thread_ = std::thread([this] { run(); });
}

HttpClient::Worker::~Worker() {
  for (HttpResponse* response : stop()) response->release();
}

bool HttpClient::Worker::enqueue(const HttpJob& job, std::size_t limit) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The limit counts waiting jobs only, not running ones: with a limit of 2, four transfers
    // running and two jobs waiting, the next job is refused.
    if (!multi_ || stopping_ || queue_.size() >= limit) return false;
    queue_.push_back(job);
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return true;
}

// May be called again, as the destructor does after the client's own call: the second time there
// is nothing to join or free and the result is empty.
std::vector<HttpResponse*> HttpClient::Worker::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // A wake-up sent while the thread is not polling makes its next poll return at once, so the stop
  // is not missed.
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (thread_.joinable()) thread_.join();
  if (multi_) {
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
  }
  for (const HttpJob& job : queue_) undelivered_.push_back(job.response);
  queue_.clear();
  std::vector<HttpResponse*> undelivered;
  undelivered.swap(undelivered_);
  return undelivered;
}

void HttpClient::Worker::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  while (true) {
    // Jobs are taken under the lock but started outside it, so setting up handles does not hold up
    // a sender.
    std::vector<HttpJob> starting;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      // With 3 transfers active and 5 jobs queued, one job is taken and 4 stay.
      while (!queue_.empty() && active.size() + starting.size() < kMaxActiveTransfers) {
        starting.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    for (const HttpJob& job : starting) {
      std::unique_ptr<Transfer> transfer = startTransfer(job);
      if (!transfer) {
        job.response->setErrorBuffer("could not start the transfer");
        outbox_->put(job.response);
        continue;
      }
      curl_multi_add_handle(multi, transfer->easy);
      active.emplace(transfer->easy, std::move(transfer));
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto found = active.find(message->easy_handle);
      if (found == active.end()) continue;
      const CURLcode result = message->data.result;  // the message dies with remove_handle
      curl_multi_remove_handle(multi, found->first);
      // The response must be complete before it is put in the outbox, since the engine thread may
      // deliver and release it from then on.
      finishTransfer(*found->second, result);
      outbox_->put(found->second->job.response);
      active.erase(found);
    }
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  // Handles leave the multi handle before the map destroys them; stop reads the unfinished
  // responses after the join.
  for (auto& [easy, transfer] : active) {
    curl_multi_remove_handle(multi, easy);
    undelivered_.push_back(transfer->job.response);
  }
}

}  // namespace engine
