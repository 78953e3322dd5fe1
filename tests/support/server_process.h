#pragma once
// The real room server (shadowhill-server) as a child process on 127.0.0.1: started on a port the
// system picks (--port 0), which is read back from its log, so tests running side by side never
// collide. Its log goes to a file that the test can show when something fails.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sh::test {

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();  // stops the server if it still runs
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts `binary --bind 127.0.0.1 --port 0 extraArgs...` and waits (at most `startWait`) for the
  // line that names its port. False, with `error` set, when it does not come up.
  bool Start(const std::string& binary, std::string& error, const std::vector<std::string>& extraArgs = {},
             std::chrono::milliseconds startWait = std::chrono::seconds(10));
  std::uint16_t Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Everything the server has logged so far.
  std::string Log() const;
  // SIGTERM, then waits for it; returns its exit status (-1 if it had to be killed).
  int Stop();

 private:
  pid_t pid_ = -1;
  std::string logPath_;
  std::uint16_t port_ = 0;
};

}  // namespace sh::test
