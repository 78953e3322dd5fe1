/*
 * Turns each logged message into one delivery on the frame thread: a write made there goes
 * straight out, while a write from another thread waits in a mutex-guarded queue until
 * DeliverQueued runs. Delivery echoes the message when that is switched on, then calls the
 * subscribers in the order they subscribed. LogCapture is such a subscriber and answers its
 * questions from the messages it has stored.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace sh {

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

Log::Log() : frameThread_(std::this_thread::get_id()) {}

void Log::AdoptCurrentThread() { frameThread_ = std::this_thread::get_id(); }

void Log::Write(LogLevel level, std::string text) {
  LogMessage message{level, std::move(text)};
  if (std::this_thread::get_id() != frameThread_) {
    // The mutex guards queued_ alone; the subscriber list and the echo settings have no lock, so
    // change them on the frame thread.
    std::lock_guard lock(queueMutex_);
    queued_.push_back(std::move(message));
    return;
  }
  Deliver(message);
}

void Log::DeliverQueued() {
  std::vector<LogMessage> pending;
  {
    std::lock_guard lock(queueMutex_);
    // Swapping keeps the lock short, so other threads can go on writing while subscribers run.
    // What they add meanwhile waits for the next call.
    pending.swap(queued_);
  }
  for (const LogMessage& m : pending) Deliver(m);
}

void Log::Deliver(const LogMessage& message) {
  if (echo_) {
    std::fprintf(stderr, "%s[%s] %s\n", echoPrefix_.c_str(), ToString(message.level).data(),
                 message.text.c_str());
  }
  // A subscriber may subscribe or unsubscribe others while it runs: walk a copy.
  auto subscribers = subscribers_;
  for (auto& [id, subscriber] : subscribers) {
    // The copy may still hold someone whom an earlier subscriber has just removed. Checking the
    // live list keeps a destroyed LogCapture, for one, from being called.
    bool stillThere = std::any_of(subscribers_.begin(), subscribers_.end(),
                                  [id = id](const auto& s) { return s.first == id; });
    if (stillThere) subscriber(message);
  }
}

Log::SubscriptionId Log::Subscribe(Subscriber subscriber) {
  SubscriptionId id = nextId_++;
  subscribers_.emplace_back(id, std::move(subscriber));
  return id;
}

void Log::Unsubscribe(SubscriptionId id) {
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void Log::SetEcho(bool echo) { echo_ = echo; }
void Log::SetEchoPrefix(std::string prefix) { echoPrefix_ = std::move(prefix); }

LogCapture::LogCapture(Log& log) : log_(log) {
  id_ = log_.Subscribe([this](const LogMessage& m) { messages_.push_back(m); });
}

// The subscription holds `this`, so it has to end here, and the log must outlive the capture.
LogCapture::~LogCapture() { log_.Unsubscribe(id_); }

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(messages_.begin(), messages_.end(), [&](const LogMessage& m) { return m.text == text; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(messages_.begin(), messages_.end(), [&](const LogMessage& m) {
    return m.level == level && m.text == text;
  }));
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
  return std::any_of(messages_.begin(), messages_.end(),
                     [&](const LogMessage& m) { return m.text.find(fragment) != std::string::npos; });
}

}  // namespace sh
