#pragma once
// The on-screen log: the latest seven messages of the runtime's log, oldest first, in one text field.
// The display made last is the one in use; the queue of messages is the runtime's, so it outlives
// the scenes.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

class DebugDisplay : public sh::Behaviour {
  SH_CLASS(DebugDisplay, sh::Behaviour)

  static constexpr std::size_t maxLogs = 7;

  // Authored.
  sh::Ref<sh::Text> logText;

  // Appends `message` to the runtime's queue (dropping the oldest beyond maxLogs) and shows the
  // queue in the display in use; nothing when no display is in use. The stack trace and the type are
  // not shown.
  static void LogMessage(sh::Runtime& runtime, const std::string& message, const std::string& stackTrace,
                         sh::LogLevel type);

 protected:
  // Becomes the display in use and listens to the log.
  void Awake() override;
  void OnDestroy() override;

 private:
  sh::Log::SubscriptionId subscription_ = 0;
};
