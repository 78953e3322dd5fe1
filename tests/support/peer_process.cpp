/*
 * Runs part of a test in a forked child, held at a blocking read on one pipe until the parent
 * writes a byte, and collects its output from a second pipe. Start comes first, then Go, then
 * ReadReport. Finished polls for the exit and stores the status, so ExitedCleanly stays false
 * until Finished has returned true.
 */
#include "support/peer_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

namespace sh::test {

PeerProcess::~PeerProcess() {
  CloseOurEnds();
  if (child_ > 0 && !Finished()) {
    kill(child_, SIGKILL);
    // The wait may block, since SIGKILL cannot be ignored; without it the killed child would stay
    // a zombie.
    waitpid(child_, nullptr, 0);
  }
}

void PeerProcess::CloseOurEnds() {
  if (goWrite_ >= 0) close(goWrite_);
  if (reportRead_ >= 0) close(reportRead_);
  goWrite_ = reportRead_ = -1;
}

bool PeerProcess::Start(const Part& part, std::string& error) {
  int goPipe[2];
  int reportPipe[2];
  if (pipe(goPipe) != 0) {
    error = "no pipe for the word to go";
    return false;
  }
  if (pipe(reportPipe) != 0) {
    close(goPipe[0]);
    close(goPipe[1]);
    error = "no pipe for the report";
    return false;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  child_ = fork();
  if (child_ < 0) {
    for (int fd : {goPipe[0], goPipe[1], reportPipe[0], reportPipe[1]}) close(fd);
    error = "fork failed";
    return false;
  }
  if (child_ == 0) {
    // The child must give up its own copy of the write end, or the read below could not see end of
    // file when the parent closes without a word.
    close(goPipe[1]);
    close(reportPipe[0]);
    char start = 0;
    int status = kNoGo;
    if (read(goPipe[0], &start, 1) == 1) {
      FILE* report = fdopen(reportPipe[1], "w");
      status = report ? part(report) : kNoReport;
      if (report) std::fclose(report);
    }
    _exit(status);  // nothing of the parent's (the server handle, the test runner) is torn down here
  }
  close(goPipe[0]);
  close(reportPipe[1]);
  goWrite_ = goPipe[1];
  reportRead_ = reportPipe[0];
  return true;
}

bool PeerProcess::Go() {
  if (goWrite_ < 0) return false;
  const bool sent = write(goWrite_, "g", 1) == 1;
  close(goWrite_);
  goWrite_ = -1;
  return sent;
}

bool PeerProcess::Finished() {
  // The result is kept because a reaped child cannot be waited for again: a second waitpid would
  // return -1.
  if (!finished_ && child_ > 0) finished_ = waitpid(child_, &status_, WNOHANG) == child_;
  return finished_;
}

bool PeerProcess::ExitedCleanly() const { return finished_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

std::vector<std::string> PeerProcess::ReadReport(std::chrono::milliseconds wait) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  while (reportRead_ >= 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{reportRead_, POLLIN, 0};
    // Slices of 100 ms bring the loop back to its deadline while the child is silent; a `wait` of
    // zero reads nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(reportRead_, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace sh::test
