/*
 * Runs a server binary as a child process and learns its port by polling the log file that
 * receives its output. Start forks and then waits for the port, an early exit or the deadline.
 * Stop ends the child and collects its status, and the destructor calls it before deleting the
 * log. A positive pid_ means a child that has not been reaped yet.
 */
#include "support/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace sh::test {

namespace {

// The port in "Listening on 127.0.0.1:PORT ...", or 0 while the line has not been written.
std::uint16_t ReadPort(const std::string& log) {
  const std::string marker = "Listening on 127.0.0.1:";
  const std::size_t at = log.find(marker);
  if (at == std::string::npos) return 0;
  const std::size_t digits = at + marker.size();
  std::size_t end = digits;
  while (end < log.size() && log[end] >= '0' && log[end] <= '9') ++end;
  // At most five digits keeps stoul from overflowing; 99999 still gets through here and is turned
  // down by the range check below.
  if (end == digits || end - digits > 5) return 0;
  const unsigned long port = std::stoul(log.substr(digits, end - digits));
  return port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : 0;
}

}  // namespace

ServerProcess::~ServerProcess() {
  Stop();
  if (!logPath_.empty()) unlink(logPath_.c_str());
}

bool ServerProcess::Start(const std::string& binary, std::string& error,
                          const std::vector<std::string>& extraArgs, std::chrono::milliseconds startWait) {
  char path[] = "/tmp/shadowhill-server-log-XXXXXX";
  const int logFd = mkstemp(path);
  if (logFd < 0) {
    error = "could not make a log file for the server";
    return false;
  }
  logPath_ = path;

  std::vector<std::string> args = {binary, "--bind", "127.0.0.1", "--port", "0"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  // These pointers refer into the strings of args, so args must not change or go away before
  // execv.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) {
    close(logFd);
    error = "fork failed";
    return false;
  }
  if (pid_ == 0) {
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    execv(binary.c_str(), argv.data());
    // _exit skips the exit handlers and stream buffers copied from the test process, which must
    // not run or flush twice.
    _exit(127);
  }
  close(logFd);

  // The server needs a moment to bind; this deadline only bounds a broken start.
  const auto deadline = std::chrono::steady_clock::now() + startWait;
  while (std::chrono::steady_clock::now() < deadline) {
    port_ = ReadPort(Log());
    if (port_ != 0) return true;
    int status = 0;
    // This waitpid already reaps the child, so pid_ is cleared to keep Stop from signalling a pid
    // the system may have reused.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error = "the server exited at start:\n" + Log();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  error = "the server did not report its port:\n" + Log();
  Stop();
  return false;
}

std::string ServerProcess::Log() const {
  if (logPath_.empty()) return {};
  std::ifstream in(logPath_);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int ServerProcess::Stop() {
  // Also protects kill, which treats 0 and -1 as groups of processes rather than one child.
  if (pid_ <= 0) return 0;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      // Blocking is fine here because SIGKILL cannot be caught or ignored.
      waitpid(pid_, &status, 0);
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pid_ = -1;
  // A child ended by a signal, even the SIGTERM above, has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sh::test
