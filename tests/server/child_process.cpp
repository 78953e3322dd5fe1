/*
 * Runs a program as a child process with its standard streams on pipes, so a test can send it
 * lines, wait for output and collect its exit status. Pump does all the reading: it polls both
 * output pipes and splits the bytes into lines, while WaitOn, DrainOut and Wait call it until they
 * have what they need or time runs out. Each stream keeps all its lines and a cursor, so searches
 * go forward from the last match. Once status_ is set the child has been reaped, and its pid is
 * not used again.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace sh::testing {

ChildProcess::ChildProcess(std::string program, std::vector<std::string> args) {
  int inPipe[2], outPipe[2], errPipe[2];
  // Close-on-exec keeps the original pipe ends out of the new program. Otherwise the child would
  // hold the write end of its own input and never see it end.
  if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    return;
  // The pointers refer to the strings in program and args, which outlive the fork. Building the
  // list beforehand leaves only system calls for the child to make.
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(inPipe[0], STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    execv(program.c_str(), argv.data());
    // Reached only if execv fails. 127 is the shell's code for a command that was not found, and
    // _exit skips the exit handlers and buffers inherited from the parent.
    _exit(127);
  }
  // The parent must drop the child's ends, or the output pipes would never report end of file.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  in_ = inPipe[1];
  out_.fd = outPipe[0];
  err_.fd = errPipe[0];
  // A child that died must not kill the test with SIGPIPE when we write to it.
  signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  // A child that was already reaped is skipped, since its pid may have been reused. waitpid after
  // the kill avoids leaving a zombie.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {in_, out_.fd, err_.fd}) {
    if (fd >= 0) close(fd);
  }
}

void ChildProcess::WriteLine(const std::string& line) {
  if (in_ < 0) return;
  const std::string text = line + "\n";
  std::size_t done = 0;
  // write may take only part of the text, so the loop goes on from done. An error, such as a child
  // that has exited, drops the rest silently.
  while (done < text.size()) {
    const ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The child sees end of file on its input. The -1 turns later WriteLine calls into no-ops and
// prevents a second close.
void ChildProcess::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

// Does at most one poll and one read per ready stream. False means both streams were already
// closed on entry; a timeout still returns true.
bool ChildProcess::Pump(Clock::time_point deadline) {
  pollfd fds[2];
  nfds_t count = 0;
  Stream* streams[2];
  for (Stream* s : {&out_, &err_}) {
    if (s->fd < 0) continue;
    fds[count] = pollfd{s->fd, POLLIN, 0};
    streams[count++] = s;
  }
  if (count == 0) return false;
  // Clamped at 0 because a negative timeout would make poll wait forever.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (poll(fds, count, static_cast<int>(std::max<long long>(0, left))) <= 0) return true;
  for (nfds_t i = 0; i < count; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    Stream& s = *streams[i];
    char buffer[8192];
    const ssize_t n = read(s.fd, buffer, sizeof buffer);
    // At end of file, text without a final newline still counts as a line.
    if (n <= 0) {
      close(s.fd);
      s.fd = -1;
      if (!s.partial.empty()) s.lines.push_back(std::move(s.partial));
      s.partial.clear();
      continue;
    }
    // Lines may be split across reads: "ab" followed by "c\nd" yields the line "abc" and keeps "d"
    // in partial.
    s.partial.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = s.partial.find('\n')) != std::string::npos;) {
      s.lines.push_back(s.partial.substr(0, end));
      s.partial.erase(0, end + 1);
    }
  }
  return true;
}

// Returns the first line at or after the cursor that contains the fragment and moves the cursor
// past it. Lines without a match are skipped for later searches too.
std::optional<std::string> ChildProcess::WaitOn(Stream& s, const std::string& fragment,
                                                std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    for (; s.cursor < s.lines.size(); ++s.cursor) {
      if (s.lines[s.cursor].find(fragment) != std::string::npos) return s.lines[s.cursor++];
    }
    // Reads at least once, even with no time left, so a zero wait sees what is already written.
    const bool open = Pump(deadline);
    for (; s.cursor < s.lines.size(); ++s.cursor) {
      if (s.lines[s.cursor].find(fragment) != std::string::npos) return s.lines[s.cursor++];
    }
    if (!open || Clock::now() >= deadline) return std::nullopt;
  }
}

std::optional<std::string> ChildProcess::WaitOut(const std::string& fragment,
                                                 std::chrono::milliseconds wait) {
  return WaitOn(out_, fragment, wait);
}

std::optional<std::string> ChildProcess::WaitErr(const std::string& fragment,
                                                 std::chrono::milliseconds wait) {
  return WaitOn(err_, fragment, wait);
}

std::vector<std::string> ChildProcess::OutUntil(const std::string& fragment, std::chrono::milliseconds wait) {
  const std::size_t from = out_.cursor;
  if (!WaitOn(out_, fragment, wait)) {
    out_.cursor = from;
    return {};
  }
  return std::vector<std::string>(out_.lines.begin() + static_cast<std::ptrdiff_t>(from),
                                  out_.lines.begin() + static_cast<std::ptrdiff_t>(out_.cursor));
}

std::vector<std::string> ChildProcess::DrainOut(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  // Takes the full wait unless both pipes close earlier, because more output could still come.
  while (Clock::now() < deadline && Pump(deadline)) {
  }
  std::vector<std::string> out(out_.lines.begin() + static_cast<std::ptrdiff_t>(out_.cursor),
                               out_.lines.end());
  out_.cursor = out_.lines.size();
  return out;
}

// Searches every error line read so far, whatever the cursor, but reads nothing new itself.
bool ChildProcess::ErrContains(const std::string& fragment) const {
  return std::any_of(err_.lines.begin(), err_.lines.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void ChildProcess::Signal(int sig) {
  if (pid_ > 0 && !status_) kill(pid_, sig);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds wait) {
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + wait;
  for (;;) {
    int raw = 0;
    const pid_t r = waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      // Follows the shell's convention for signals: a child ended by SIGKILL, number 9, gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return status_;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    // Reading the pipes is the wait: it also keeps the child from blocking on a full pipe. Once
    // both are closed, wait on the process itself.
    if (!Pump(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)))) {
      // A pidfd becomes readable when its process ends, so poll can sleep until then or the
      // deadline. The next pass reaps the child.
      const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
      if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        poll(&p, 1, static_cast<int>(std::max<long long>(0, left)));
        close(pidfd);
      }
    }
  }
}

}  // namespace sh::testing
