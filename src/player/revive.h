#pragma once
// A small window with one button that closes it. Nothing in the game opens it yet (WindowType
// Revive); the tutorial's revive has a window of its own.

#include "core/window.h"
#include "platform/ui/button.h"

class Revive : public Window {
  SH_CLASS(Revive, Window)

  // Authored.
  sh::Ref<sh::Button> reviveButton;

  // Takes the window off the manager's list and destroys it.
  void OnRevive();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
