#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// An HTTP server on 127.0.0.1 that answers the way it is told, including
// badly: it can hang, trickle, cut its answer short or send too much. One
// connection at a time on its own thread; everything stops with the object.
class LoopbackServer {
 public:
  enum class Mode {
    Answer,    // send `status`, `headers` and `body`, then close
    Hang,      // read the request and never answer
    Trickle,   // send the answer one byte a second
    CutShort,  // promise the whole body, send half of it, close
    NoLength,  // send the body with no Content-Length, ended by closing
  };

  struct Reply {
    Mode mode = Mode::Answer;
    int status = 200;
    std::string body;
    std::string headers;  // extra header lines, each ending in "\r\n"
  };

  // A received request: its head (request line and headers) and body.
  struct Request {
    std::string head;
    std::string body;
  };

  explicit LoopbackServer(Reply reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(listener_);
      listener_ = -1;
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool ok() const { return port_ != 0; }
  int port() const { return port_; }
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // A port on 127.0.0.1 where nothing listens (bound, then let go).
  static int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
  }

 private:
  // Waits up to `ms` for `fd` to be readable; false on stop or time out.
  bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return !stop_ && ::poll(&p, 1, ms) > 0;
  }

  // Sleeps up to `ms`, waking early when the server stops.
  void pause(int ms) {
    for (int waited = 0; waited < ms && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  void serve() {
    while (!stop_) {
      if (!readable(listener_, 20)) continue;
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      handle(client);
      ::close(client);
    }
  }

  void handle(int client) {
    Request request;
    if (!readRequest(client, request)) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    const std::string& body = reply_.body;
    std::string head = "HTTP/1.1 " + std::to_string(reply_.status) + " Status\r\n" +
                       reply_.headers + "Connection: close\r\n";
    if (reply_.mode != Mode::NoLength)
      head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "\r\n";
    switch (reply_.mode) {
      case Mode::Answer:
      case Mode::NoLength:
        sendAll(client, head + body);
        break;
      case Mode::Hang:
        while (!stop_)
          pause(50);
        break;
      case Mode::Trickle:
        for (char c : head + body) {
          if (stop_ || !sendAll(client, std::string(1, c))) break;
          pause(1000);
        }
        break;
      case Mode::CutShort:
        sendAll(client, head + body.substr(0, body.size() / 2));
        break;
    }
  }

  bool readRequest(int client, Request& request) {
    std::string data;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    while (true) {
      if (headEnd == std::string::npos) {
        headEnd = data.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
          request.head = data.substr(0, headEnd);
          wanted = contentLength(request.head);
        }
      }
      if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) {
        request.body = data.substr(headEnd + 4, wanted);
        return true;
      }
      if (!readable(client, 2000)) return false;
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<size_t>(n));
    }
  }

  static size_t contentLength(const std::string& head) {
    for (size_t at = 0; (at = head.find("\r\n", at)) != std::string::npos;) {
      at += 2;
      const std::string name = "content-length:";
      std::string line = head.substr(at, name.size());
      for (char& c : line)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (line == name) return std::stoul(head.substr(at + name.size()));
    }
    return 0;
  }

  static bool sendAll(int client, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  Reply reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace test_support
