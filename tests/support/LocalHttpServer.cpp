/*
 * Runs one thread that accepts a connection, reads a single request, asks the handler for a reply
 * and closes the connection before taking the next. The constructor binds and listens before the
 * thread starts, so url() can be used as soon as it returns. The request record and the stop flag
 * are shared with the test's thread under mutex_, and changed_ is notified when either changes.
 * Stopping takes two signals, because the thread may be blocked in poll(), which the pipe wakes,
 * or holding back a reply, which changed_ wakes.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

int bindLoopback(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname() below reads back which one, in
  // network byte order.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = bindLoopback(&port_);
  ::listen(listener_, 16);
  if (::pipe(wakePipe_) != 0) throw std::runtime_error("pipe failed");
  // Started last, since run() uses the listener and the pipe at once.
  thread_ = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer() {
  {
    // The flag is set under the mutex so that a waiter cannot test it, miss the notification and
    // then sleep on. The join comes before the closes because run() still polls these descriptors.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  char byte = 1;
  (void)!::write(wakePipe_[1], &byte, 1);
  thread_.join();
  ::close(listener_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LocalHttpServer::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

bool LocalHttpServer::waitForRequests(std::size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return received_.size() >= count; });
}

int LocalHttpServer::closedPort() {
  int port = 0;
  // The socket is bound but never listens, and is closed again, so a connection to this port is
  // refused at once.
  int fd = bindLoopback(&port);
  ::close(fd);
  return port;
}

// Waits `ms` but wakes when the server stops; false when stopping.
bool LocalHttpServer::sleepUnlessStopped(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A negative time waits for the stop with no limit.
  if (ms < 0) {
    changed_.wait(lock, [&] { return stopping_; });
    return false;
  }
  // wait_for returns the predicate's value: false when the time ran out, which becomes true here.
  // Notifications for received requests wake the wait too, but the predicate sends it back to
  // sleep.
  return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

void LocalHttpServer::run() {
  while (true) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    // Looked at before the listener, so a stop wins over a connection that is also waiting.
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      int connection = ::accept(listener_, nullptr, nullptr);
      if (connection >= 0) {
        // Connections are served in turn, so one whose reply is held back also holds back those
        // behind it.
        serve(connection);
        ::close(connection);
      }
    }
  }
}

// Reads one request, then answers it as the handler says.
void LocalHttpServer::serve(int connection) {
  std::string data;
  char buffer[4096];
  std::size_t headerEnd = std::string::npos;
  // A request may arrive in pieces, so bytes are gathered until the blank line that ends the
  // headers. A peer that closes before then leaves no record.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ReceivedRequest request;
  std::istringstream head(data.substr(0, headerEnd));
  std::string line;
  std::getline(head, line);
  std::istringstream first(line);
  // "POST /log HTTP/1.1" gives method "POST" and path "/log"; the version is left unread.
  first >> request.method >> request.path;
  std::size_t contentLength = 0;
  while (std::getline(head, line)) {
    // getline() cuts at '\n' and leaves the '\r'. The last header has none, as the text was cut
    // just before it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    request.headers.push_back(line);
    // 15 is the length of "Content-Length:"; strtoul skips the space that follows.
    if (line.rfind("Content-Length:", 0) == 0) contentLength = std::strtoul(line.c_str() + 15, nullptr, 10);
  }
  // The last read may have run past the blank line, so what lies beyond its 4 characters already
  // belongs to the body.
  request.body = data.substr(headerEnd + 4);
  while (request.body.size() < contentLength) {
    ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.body.append(buffer, static_cast<std::size_t>(n));
  }
  ServerReply reply = handler_(request);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before any answer goes out, so a client that has its reply can rely on received()
    // holding the request. The handler has already run, outside the lock.
    received_.push_back(request);
  }
  changed_.notify_all();

  if (reply.mode == ServerReply::Mode::CloseWithoutAnswer) return;
  if (reply.mode == ServerReply::Mode::NeverAnswer) {
    // The connection stays open and silent until the server is destroyed; run() closes it
    // afterwards.
    sleepUnlessStopped(-1);
    return;
  }
  if (reply.delayMs > 0 && !sleepUnlessStopped(reply.delayMs)) return;
  // The length comes from size(), so a body with zero bytes in it is sent whole.
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) +
                         "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                         "\r\nConnection: close\r\n\r\n" + reply.body;
  ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
}

}  // namespace testing_support
