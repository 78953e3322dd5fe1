#pragma once
// The "public team" check box: a button with two marks, one shown when ticked and one when not.

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

class RoomVisibilityTicker : public sh::Behaviour {
  SH_CLASS(RoomVisibilityTicker, sh::Behaviour)

  // Authored.
  sh::Ref<sh::GameObject> tickOn;
  sh::Ref<sh::GameObject> tickOff;
  // The button on its own object.
  sh::Ref<sh::Button> button;

  // Raised by a click with the new state.
  sh::Event<bool> onTicked;

  // Takes the button on its own object and makes each click run Tick (once, however often called).
  void Init();
  // Switches both marks and raises onTicked with the new state.
  void Tick();
  // Shows tickOn and hides tickOff when true, the opposite when false.
  void SetTick(bool isTicked);
  bool isVisible() const;

 private:
  bool wired_ = false;
};
