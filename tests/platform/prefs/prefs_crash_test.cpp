// A writer process killed at arbitrary points must leave a store that opens cleanly and holds at least
// every write that had returned before the kill.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

// The value stored with counter n: long enough to span pages, and checkable for tearing.
std::string PayloadFor(int n) {
  std::string text = std::to_string(n) + ":";
  while (text.size() < 6000) text += static_cast<char>('a' + (n + static_cast<int>(text.size())) % 26);
  return text;
}

// Child: writes counter and payload forever from `start`, reporting each durable counter write with
// one byte on `ack`. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int start, int ack) {
  Log log;
  PrefsStore prefs(folder, log);
  for (int n = start;; ++n) {
    bool ok = prefs.SetString("Payload", PayloadFor(n)) && prefs.SetInt("Counter", n);
    char byte = ok ? 1 : 0;
    if (write(ack, &byte, 1) != 1 || !ok) _exit(3);
  }
}

struct Round {
  pid_t pid = -1;
  int acknowledged = 0;  // counter writes seen returned before the kill (the child may be further on)
};

// Lets the writer get `writes` acknowledged writes done, then kills it without warning.
Round KillWriterAfter(const std::filesystem::path& folder, int start, int writes) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunWriter(folder, start, fds[1]);
  }
  close(fds[1]);
  Round round;
  round.pid = pid;
  char byte = 0;
  while (round.acknowledged < writes && read(fds[0], &byte, 1) == 1 && byte == 1) ++round.acknowledged;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  return round;
}

TEST(PrefsCrash, KilledWriterLosesNoReturnedWriteAndNeverTearsAValue) {
  test::TempFolder dir;
  Log log;
  LogCapture capture(log);
  int expectedAtLeast = 0;
  // Kill after a varying number of writes so the kills land at different points of a write.
  const int writesPerRound[] = {1, 3, 2, 7, 1, 5, 4, 9, 2, 6, 1, 8};
  for (int writes : writesPerRound) {
    int start = expectedAtLeast + 1;
    Round round = KillWriterAfter(dir.Path(), start, writes);
    ASSERT_GT(round.pid, 0) << "fork failed";
    ASSERT_EQ(round.acknowledged, writes) << "the writer stopped before it was killed";
    expectedAtLeast = start + writes - 1;

    PrefsStore prefs(dir.Path(), log);
    ASSERT_TRUE(prefs.IsPersistent());
    int counter = prefs.GetInt("Counter", -1);
    // Every write we saw returned is there (the writer may have run further ahead of us).
    EXPECT_GE(counter, expectedAtLeast);
    // The payload is written first, so it is the counter's or the one after it, never a mixture.
    std::string payload = prefs.GetString("Payload");
    EXPECT_TRUE(payload == PayloadFor(counter) || payload == PayloadFor(counter + 1))
        << payload.substr(0, 16);
    expectedAtLeast = counter;
  }
  EXPECT_TRUE(capture.Messages().empty()) << capture.Messages().front().text;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.db.damaged"));
}

}  // namespace
}  // namespace sh
