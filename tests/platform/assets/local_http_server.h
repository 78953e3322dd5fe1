#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (a free port the system picks) for download tests. Each
// connection is answered on a thread of its own; each path has a scripted response, which can stop
// half-way (to look like a dropped connection) or wait half-way until the test releases it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sh::test {

class LocalHttpServer {
 public:
  enum class Ending {
    Whole,        // the full body with its length
    DropHalfway,  // announces the full length, sends half, closes
    DropChunked,  // chunked: sends the first half as one chunk, closes without the last chunk
    HoldHalfway,  // sends half, waits for Release(), then the rest
  };
  struct Response {
    int status = 200;
    std::string body;
    Ending ending = Ending::Whole;
    std::string headers;  // extra header lines, each ending in "\r\n"
  };

  LocalHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("local HTTP server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    if (::pipe(wake_) != 0) throw std::runtime_error("local HTTP server: pipe failed");
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    char byte = 0;
    (void)!::write(wake_[1], &byte, 1);
    thread_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Add(const std::string& path, Response response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }

  // Lets every held response send the rest of its body.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_flag_ = true;
    }
    released_.notify_all();
  }

  int RequestCount(const std::string& path) {
    std::lock_guard lock(mutex_);
    return counts_[path];
  }

 private:
  void Serve() {
    while (true) {
      pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      connections_.emplace_back([this, client] {
        Answer(client);
        ::close(client);
      });
    }
  }

  static std::string ReadRequestPath(int client) {
    std::string request;
    char buffer[1024];
    // Anything that does not open like a request (a TLS hello, say) gets a plain refusal at once.
    ssize_t first = ::recv(client, buffer, 1, MSG_PEEK);
    if (first <= 0 || buffer[0] < 'A' || buffer[0] > 'Z') return "!";
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      request.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t start = request.find(' ');
    std::size_t end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos) return {};
    return request.substr(start + 1, end - start - 1);
  }

  static void Send(int client, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  void Answer(int client) {
    std::string path = ReadRequestPath(client);
    if (path == "!") {
      Send(client, "HTTP/1.1 400 Not HTTP\r\nConnection: close\r\n\r\n");
      return;
    }
    Response response;
    {
      std::lock_guard lock(mutex_);
      ++counts_[path];
      auto it = routes_.find(path);
      if (it == routes_.end()) {
        response.status = 404;
        response.body = "not here";
      } else {
        response = it->second;
      }
    }
    const std::string& body = response.body;
    const std::size_t half = body.size() / 2;
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Scripted\r\n" + response.headers +
                       "Connection: close\r\n";
    if (response.ending == Ending::DropChunked) {
      head += "Transfer-Encoding: chunked\r\n\r\n";
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", half);
      Send(client, head + size + body.substr(0, half) + "\r\n");
      return;
    }
    head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    if (response.ending == Ending::Whole) {
      Send(client, head + body);
      return;
    }
    Send(client, head + body.substr(0, half));
    if (response.ending == Ending::DropHalfway) return;
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return released_flag_ || stopping_; });
    if (stopping_) return;
    lock.unlock();
    Send(client, body.substr(half));
  }

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::vector<std::thread> connections_;  // touched by the accepting thread only
  std::mutex mutex_;
  std::condition_variable released_;
  bool released_flag_ = false;
  bool stopping_ = false;
  std::map<std::string, Response> routes_;
  std::map<std::string, int> counts_;
};

}  // namespace sh::test
