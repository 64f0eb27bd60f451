// A small HTTP/1.1 server on 127.0.0.1 for tests: a port of its own, one thread, a scripted way to
// answer each request (reply, reply late, close at once, never answer), and a record of what came in.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::vector<std::string> headers;  // "Name: value" as sent
  std::string body;
};

struct ServerReply {
  enum class Mode { Answer, CloseWithoutAnswer, NeverAnswer };
  Mode mode = Mode::Answer;
  int status = 200;
  std::string body;
  int delayMs = 0;  // wait this long before answering
};

class LocalHttpServer {
 public:
  using Handler = std::function<ServerReply(const ReceivedRequest&)>;

  // Listens on 127.0.0.1 on a free port; every request gets handler(request).
  explicit LocalHttpServer(Handler handler);
  // Closes every connection (also those held open) and joins the thread.
  ~LocalHttpServer();

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const;
  // Copies of the requests read so far, in arrival order.
  std::vector<ReceivedRequest> received() const;
  // Waits (bounded) until `count` requests have arrived; false if they did not.
  bool waitForRequests(std::size_t count, int timeoutMs = 10000) const;

  // A port on 127.0.0.1 where nothing listens (connections are refused).
  static int closedPort();

 private:
  void run();
  void serve(int connection);
  bool sleepUnlessStopped(int ms);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  int wakePipe_[2] = {-1, -1};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<ReceivedRequest> received_;
  std::thread thread_;
};

}  // namespace testing_support
