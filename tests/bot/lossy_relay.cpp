/*
 * Passes UDP datagrams between clients and one server on a single background thread that polls,
 * receives and sends in turn. Each datagram received is dropped by a random draw or queued with a
 * due time, and goes out once that time has passed. Two maps lead from a client's address to its
 * upstream socket and from that socket back to the client. The destructor ends the thread before
 * it closes the listening socket.
 */
#include "lossy_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <vector>

namespace bot_test {

namespace {

using Clock = std::chrono::steady_clock;

struct Datagram {
  Clock::time_point due;
  int socket;
  sockaddr_in to;
  std::vector<char> bytes;
  // With std::greater the priority queue is turned round, so top() is the datagram due first.
  bool operator>(const Datagram& other) const { return due > other.due; }
};

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int BoundSocket(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  const sockaddr_in address = Loopback(port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::uint64_t KeyOf(const sockaddr_in& address) {
  return (static_cast<std::uint64_t>(address.sin_addr.s_addr) << 16) | address.sin_port;
}

}  // namespace

LossyRelay::LossyRelay(std::uint16_t serverPort, RelayFaults faults) : serverPort_(serverPort), faults_(faults) {}

LossyRelay::~LossyRelay() {
  // Run uses socket_, so the join comes before the close; it is short, because no poll waits
  // longer than 5 ms.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (socket_ >= 0) ::close(socket_);
}

bool LossyRelay::Start(std::string& error) {
  socket_ = BoundSocket(0);
  if (socket_ < 0) {
    error = std::string("relay: cannot bind a UDP port: ") + std::strerror(errno);
    return false;
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.sin_port);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void LossyRelay::Run() {
  std::mt19937 random(faults_.seed);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::uniform_int_distribution<int> delay(0, faults_.jitterMs);
  const sockaddr_in server = Loopback(serverPort_);
  std::map<std::uint64_t, int> upstream;         // client -> its socket towards the server
  std::map<int, sockaddr_in> clientOf;           // that socket -> the client
  std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> held;
  std::vector<char> buffer(65536);

  auto hold = [&](int socket, const sockaddr_in& to, const char* bytes, ssize_t size) {
    // The draw lies in [0, 1), so a loss of 0 drops nothing and a loss of 1 drops everything.
    if (chance(random) < faults_.loss) {
      ++dropped_;
      return;
    }
    held.push({Clock::now() + std::chrono::milliseconds(delay(random)), socket, to, std::vector<char>(bytes, bytes + size)});
  };

  while (!stop_) {
    std::vector<pollfd> fds{{socket_, POLLIN, 0}};
    for (const auto& [key, fd] : upstream) fds.push_back({fd, POLLIN, 0});
    int waitMs = 5;
    if (!held.empty()) {
      // A datagram due in 2 ms gives a wait of 2, one due in 40 ms gives 5, and an overdue one
      // gives 0.
      const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - Clock::now()).count();
      waitMs = static_cast<int>(std::max<long long>(0, std::min<long long>(until, 5)));
    }
    ::poll(fds.data(), fds.size(), waitMs);
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) continue;
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t size = ::recvfrom(p.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (size <= 0) continue;
      if (p.fd == socket_) {
        int& towardsServer = upstream[KeyOf(from)];
        // A new map entry starts at 0, which means no socket yet; a failed bind leaves -1, which
        // poll ignores.
        if (towardsServer == 0) {
          towardsServer = BoundSocket(0);
          clientOf[towardsServer] = from;
        }
        if (towardsServer > 0) hold(towardsServer, server, buffer.data(), size);
      } else {
        // Replies leave through socket_, so the client sees them come from the port it sent to.
        hold(socket_, clientOf[p.fd], buffer.data(), size);
      }
    }
    while (!held.empty() && held.top().due <= Clock::now()) {
      const Datagram& d = held.top();
      ::sendto(d.socket, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to), sizeof d.to);
      ++forwarded_;
      // d refers to the top element, so the pop must follow its last use.
      held.pop();
    }
  }
  for (const auto& [key, fd] : upstream)
    if (fd > 0) ::close(fd);
}

}  // namespace bot_test
