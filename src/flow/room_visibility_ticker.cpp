/*
 * Holds no ticked flag of its own: the active state of tickOn is the state, which Tick reads,
 * flips through SetTick and reads again for its listeners.
 */
#include "flow/room_visibility_ticker.h"

SH_DESCRIBE(RoomVisibilityTicker) {
  SH_FIELD(tickOn);
  SH_FIELD(tickOff);
}

void RoomVisibilityTicker::Init() {
  button = GetComponent<sh::Button>();
  if (!button || wired_) return;
  button->onClick.Add(this, [this] { Tick(); });
  wired_ = true;
}

void RoomVisibilityTicker::Tick() {
  SetTick(!isVisible());
  onTicked.Raise(isVisible());
}

void RoomVisibilityTicker::SetTick(bool isTicked) {
  if (tickOn) tickOn->SetActive(isTicked);
  if (tickOff) tickOff->SetActive(!isTicked);
}

bool RoomVisibilityTicker::isVisible() const { return tickOn && tickOn->ActiveSelf(); }
