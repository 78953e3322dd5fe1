#pragma once
// A program started by a test, talked to through its stdin and read through its stdout and stderr
// line by line. Waits have deadlines; nothing sleeps.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sh::testing {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  ChildProcess(std::string program, std::vector<std::string> args);
  ~ChildProcess();  // kills what is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  void WriteLine(const std::string& line);
  void CloseInput();

  // The next stdout line (after the last one returned by WaitOut) that contains `fragment`; lines
  // before it are passed over. nullopt when the deadline passes or the program ends first.
  std::optional<std::string> WaitOut(const std::string& fragment,
                                     std::chrono::milliseconds wait = kDefaultWait);
  // The same over stderr.
  std::optional<std::string> WaitErr(const std::string& fragment,
                                     std::chrono::milliseconds wait = kDefaultWait);
  // Every stdout line not yet passed, up to and including the next one containing `fragment`;
  // empty when it does not come in time.
  std::vector<std::string> OutUntil(const std::string& fragment,
                                    std::chrono::milliseconds wait = kDefaultWait);
  // Reads for the given time and returns every stdout line not yet passed by WaitOut.
  std::vector<std::string> DrainOut(std::chrono::milliseconds wait);

  const std::vector<std::string>& OutLines() const { return out_.lines; }
  const std::vector<std::string>& ErrLines() const { return err_.lines; }
  bool ErrContains(const std::string& fragment) const;

  void Signal(int signal);
  // Exit status (or 128 + signal); nullopt if it did not end in time.
  std::optional<int> Wait(std::chrono::milliseconds wait = kDefaultWait);

 private:
  struct Stream {
    int fd = -1;
    std::string partial;
    std::vector<std::string> lines;
    std::size_t cursor = 0;
  };
  // Reads what is there, waiting at most until `deadline`; false when both streams have closed.
  bool Pump(Clock::time_point deadline);
  std::optional<std::string> WaitOn(Stream& s, const std::string& fragment, std::chrono::milliseconds wait);

  pid_t pid_ = -1;
  int in_ = -1;
  Stream out_;
  Stream err_;
  std::optional<int> status_;
};

}  // namespace sh::testing
