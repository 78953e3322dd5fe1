#include "core/debug_display.h"

#include <deque>

#include "platform/core/runtime.h"

SH_DESCRIBE(DebugDisplay) { SH_FIELD(logText); }

namespace {
// The runtime's on-screen log: the text field in use and the latest messages.
struct DebugLog {
  sh::Ref<sh::Text> staticLogText;
  std::deque<std::string> logQueue;
};
}  // namespace

void DebugDisplay::Awake() {
  sh::Runtime& runtime = GetRuntime();
  runtime.Global<DebugLog>().staticLogText = logText;
  subscription_ = runtime.Log().Subscribe([this, &runtime](const sh::LogMessage& message) {
    // Only the display in use takes messages, so two displays do not queue each message twice.
    if (runtime.Global<DebugLog>().staticLogText == logText)
      LogMessage(runtime, message.text, std::string(), message.level);
  });
}

void DebugDisplay::OnDestroy() {
  sh::Runtime& runtime = GetRuntime();
  runtime.Log().Unsubscribe(subscription_);
  DebugLog& log = runtime.Global<DebugLog>();
  if (log.staticLogText == logText) log.staticLogText.Reset();
}

void DebugDisplay::LogMessage(sh::Runtime& runtime, const std::string& message, const std::string& stackTrace,
                              sh::LogLevel type) {
  (void)stackTrace;
  (void)type;
  DebugLog& log = runtime.Global<DebugLog>();
  if (!log.staticLogText) return;
  log.logQueue.push_back(message);
  while (log.logQueue.size() > maxLogs) log.logQueue.pop_front();
  std::string shown;
  for (const std::string& line : log.logQueue) {
    if (!shown.empty()) shown += '\n';
    shown += line;
  }
  log.staticLogText->SetText(std::move(shown));
}
