#pragma once

// A tiny HTTP server on 127.0.0.1 for tests: it records the requests it gets and answers them,
// accepts connections and never answers, or answers with a body that does not end.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velbrix::testing {

class LocalHttpServer {
 public:
  // Flood: after the request, lines of text until the client stops reading (at most 1 GiB, for
  // at most 20 seconds).
  enum class Mode { Answer, Silent, Flood };

  explicit LocalHttpServer(Mode mode = Mode::Answer) : mode_(mode) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listen_, 8);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    for (int fd : held_)
      close(fd);
    close(listen_);
  }

  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The requests received so far (request line and headers, as sent).
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // A port on which nothing listens.
  static int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      if (mode_ == Mode::Silent) {
        held_.push_back(fd);  // keeps the connection open without a word
        continue;
      }
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd q{fd, POLLIN, 0};
        if (poll(&q, 1, 2000) <= 0) break;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      if (mode_ == Mode::Flood) {
        Flood(fd);
      } else {
        const std::string answer =
            "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\n\r\nok";
        (void)!write(fd, answer.data(), answer.size());
      }
      close(fd);
    }
  }

  void Flood(int fd) {
    std::string line(1023, 'x');
    line += '\n';
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
    (void)!send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop_ && flooded_ < (size_t{1} << 30) && std::chrono::steady_clock::now() < end) {
      pollfd q{fd, POLLOUT, 0};
      if (poll(&q, 1, 50) <= 0) continue;
      const ssize_t n = send(fd, line.data(), line.size(), MSG_NOSIGNAL);
      if (n <= 0) break;  // the client is gone
      flooded_ += static_cast<size_t>(n);
    }
  }

 public:
  // The bytes of body sent in Flood mode so far.
  size_t Flooded() const { return flooded_; }

 private:
  std::atomic<size_t> flooded_{0};
  Mode mode_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> held_;
};

}  // namespace velbrix::testing
