#pragma once
// A bad network between the game and its room server, for tests on 127.0.0.1: a UDP relay on a port
// of its own that forwards every datagram to the server and back, dropping some and holding each
// back a random time (so they also arrive out of order), both ways. Each client gets its own socket
// towards the server, so the server still sees one peer per client. Runs on a thread of its own.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace bot_test {

struct RelayFaults {
  double loss = 0.1;         // the share of datagrams dropped, each way
  int jitterMs = 150;        // each datagram waits 0 to this many milliseconds
  std::uint32_t seed = 1;
};

class LossyRelay {
 public:
  LossyRelay(std::uint16_t serverPort, RelayFaults faults);
  ~LossyRelay();
  LossyRelay(const LossyRelay&) = delete;
  LossyRelay& operator=(const LossyRelay&) = delete;

  // False (with `error`) when no port could be bound.
  bool Start(std::string& error);
  std::uint16_t Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::uint64_t Dropped() const { return dropped_; }
  std::uint64_t Forwarded() const { return forwarded_; }

 private:
  void Run();

  std::uint16_t serverPort_;
  RelayFaults faults_;
  int socket_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> dropped_{0};
  std::atomic<std::uint64_t> forwarded_{0};
  std::thread thread_;
};

}  // namespace bot_test
