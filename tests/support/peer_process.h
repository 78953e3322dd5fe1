#pragma once
// A peer in a process of its own, for the tests over the real room server: forked from the test,
// it waits for the test's word to go, then runs its part and tells what it saw through a report
// pipe, one fact a line. A child that has not finished when the handle goes is killed and reaped.

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace sh::test {

class PeerProcess {
 public:
  // Runs in the child once the test said go; its result is the child's exit status.
  using Part = std::function<int(FILE* report)>;
  // Exit status of a child that never got the word to go.
  static constexpr int kNoGo = 2;
  // Exit status of a child that could not open its report.
  static constexpr int kNoReport = 9;

  PeerProcess() = default;
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // Forks; the child runs `part` after Go and leaves with its result. False, with `error` set, when
  // the pipes or the fork fail.
  bool Start(const Part& part, std::string& error);
  // Lets the child begin (once).
  bool Go();
  // True once the child has exited (asks without waiting).
  bool Finished();
  // waitpid's status of the finished child.
  int Status() const { return status_; }
  bool ExitedCleanly() const;
  // What the child wrote until it closed the pipe, a line an entry (bounded by `wait`).
  std::vector<std::string> ReadReport(std::chrono::milliseconds wait);

 private:
  void CloseOurEnds();

  pid_t child_ = -1;
  int goWrite_ = -1;
  int reportRead_ = -1;
  bool finished_ = false;
  int status_ = -1;
};

// A report's lines, indented, for a failure message.
std::string Lines(const std::vector<std::string>& lines);
bool Has(const std::vector<std::string>& lines, const std::string& line);

}  // namespace sh::test
