#pragma once
// The loading message window: its text followed by zero to three dots, one step every 0.4 s of real
// time, so it keeps moving while the game is paused. Shown with the message text.

#include <any>
#include <string>

#include "core/window.h"
#include "platform/ui/text.h"

class LoadingScreen : public Window {
  SH_CLASS(LoadingScreen, Window)

  // Authored.
  sh::Ref<sh::Text> loadingText;
  // The message shown.
  std::string text;

  // `data` is the message (a std::string or a C string). The close button is not wired.
  void Show(const std::any& data) override;

 private:
  sh::Routine ILoading();
};
