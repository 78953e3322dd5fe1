#pragma once
// The log hub of one runtime: three levels, subscribers on the frame thread, capture for tests.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/format.h"

namespace sh {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogMessage {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  using Subscriber = std::function<void(const LogMessage&)>;
  using SubscriptionId = std::uint64_t;

  // The thread that constructs the log is its frame thread: subscribers run only there.
  Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  template <typename... Args>
  void Info(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Info, Format(pattern, args...));
  }
  template <typename... Args>
  void Warning(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Warning, Format(pattern, args...));
  }
  template <typename... Args>
  void Error(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Error, Format(pattern, args...));
  }

  // Safe from any thread. Messages from other threads reach subscribers at the next DeliverQueued.
  void Write(LogLevel level, std::string text);

  // Called on the frame thread by the frame loop's message step.
  void DeliverQueued();

  SubscriptionId Subscribe(Subscriber subscriber);
  void Unsubscribe(SubscriptionId id);

  // Copies every message to standard error as "[level] text" (the game and tools turn this on).
  void SetEcho(bool echo);
  // Prefixes echoed lines, so the logs of several peers in one process can be told apart.
  void SetEchoPrefix(std::string prefix);

  // Moves the frame thread, for a runtime stepped on a thread other than the one that built it.
  void AdoptCurrentThread();

 private:
  void Deliver(const LogMessage& message);

  std::thread::id frameThread_;
  std::mutex queueMutex_;
  std::vector<LogMessage> queued_;
  std::vector<std::pair<SubscriptionId, Subscriber>> subscribers_;
  SubscriptionId nextId_ = 1;
  bool echo_ = false;
  std::string echoPrefix_;
};

// Records every message written to a log while it lives (tests assert on exact texts).
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogMessage>& Messages() const { return messages_; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level, std::string_view text) const;
  // True when some message contains `fragment` anywhere in its text.
  bool ContainsFragment(std::string_view fragment) const;
  void Clear() { messages_.clear(); }

 private:
  Log& log_;
  Log::SubscriptionId id_;
  std::vector<LogMessage> messages_;
};

}  // namespace sh
