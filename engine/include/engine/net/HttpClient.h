// HTTP requests sent by one worker thread: the engine thread queues a request and returns at once;
// the response (code, body, error text) comes back to the request's call-back on the engine thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Director;
class HttpClient;
class HttpResponse;
struct HttpOutbox;

// Called on the engine thread with the response. The response is released after the call: retain it
// to keep it.
using HttpResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// One request. Fill it in before HttpClient::send; the client only reads it afterwards.
class HttpRequest : public Ref {
 public:
  enum class Type { Get, Post };

  // Starts with one reference, the caller's; send() takes its own.
  HttpRequest() = default;

  void setRequestType(Type type) { type_ = type; }
  Type getRequestType() const { return type_; }
  // http:// or https:// only; any other scheme fails the request.
  void setUrl(const std::string& url) { url_ = url; }
  const std::string& getUrl() const { return url_; }
  // The body of a POST (copied).
  void setRequestData(const char* data, std::size_t size) { data_.assign(data, data + size); }
  const std::vector<char>& getRequestData() const { return data_; }
  // Extra header lines, each "Name: value".
  void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
  const std::vector<std::string>& getHeaders() const { return headers_; }
  // A free label the call-back can read back.
  void setTag(const std::string& tag) { tag_ = tag; }
  const std::string& getTag() const { return tag_; }
  void setResponseCallback(HttpResponseCallback callback) { callback_ = std::move(callback); }
  const HttpResponseCallback& getResponseCallback() const { return callback_; }

 private:
  Type type_ = Type::Get;
  std::string url_;
  std::vector<char> data_;
  std::vector<std::string> headers_;
  std::string tag_;
  HttpResponseCallback callback_;
};

// The outcome of one request, built by the worker and handed to the engine thread.
class HttpResponse : public Ref {
 public:
  explicit HttpResponse(HttpRequest* request);  // retains the request
  ~HttpResponse() override;

  // The request this answers; owned by the response.
  HttpRequest* getHttpRequest() const { return request_; }
  // True when the transfer completed and the server answered with a 2xx code.
  bool isSucceed() const { return succeed_; }
  // The HTTP status code, or 0 when no answer came (refused, timed out, aborted).
  long getResponseCode() const { return code_; }
  const std::vector<char>& getResponseData() const { return body_; }
  // Why the request failed ("" on success).
  const std::string& getErrorBuffer() const { return error_; }

  void setSucceed(bool succeed) { succeed_ = succeed; }
  void setResponseCode(long code) { code_ = code; }
  std::vector<char>& responseData() { return body_; }
  void setErrorBuffer(const std::string& error) { error_ = error; }

 private:
  HttpRequest* request_;
  bool succeed_ = false;
  long code_ = 0;
  std::vector<char> body_;
  std::string error_;
};

class HttpClient {
 public:
  // At most this many requests wait for the worker; more are failed at once ("request queue full").
  static constexpr std::size_t kDefaultQueueLimit = 64;
  static constexpr long kDefaultConnectTimeoutMs = 10000;
  static constexpr long kDefaultTotalTimeoutMs = 30000;

  // The process-wide client, started on first use (and shut down at exit at the latest). Engine thread only.
  static HttpClient* getInstance();
  // Stops the worker: transfers in progress are aborted at once, responses not yet delivered are
  // dropped with their requests. Before or after the director goes, either way. Engine thread only.
  static void destroyInstance();

  // Queues `request` (retained until its response has been delivered) and returns at once.
  // Engine thread only. The call-back runs on the engine thread, from the director's queue of
  // functions, in a frame after the transfer ended (never inside send).
  void send(HttpRequest* request);

  // Time-outs for requests sent from now on, in milliseconds.
  void setTimeoutForConnect(long milliseconds);
  void setTimeoutForRead(long milliseconds);
  void setQueueLimit(std::size_t limit);

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  class Worker;
  HttpClient();
  ~HttpClient();
  // Makes sure a drain runs in the next frame while responses are outstanding.
  void scheduleDrain();
  // Delivers the finished responses (engine thread).
  void drain();

  // Finished responses, filled by the worker and emptied by the engine thread. Shared so that a
  // drain still queued in an old director finds out the client is gone.
  std::shared_ptr<HttpOutbox> outbox_;
  std::unique_ptr<Worker> worker_;
  std::size_t outstanding_ = 0;  // sent, not yet delivered
  Director* drainQueuedOn_ = nullptr;
  long connectTimeoutMs_ = kDefaultConnectTimeoutMs;
  long totalTimeoutMs_ = kDefaultTotalTimeoutMs;
  std::size_t queueLimit_ = kDefaultQueueLimit;
};

}  // namespace engine
