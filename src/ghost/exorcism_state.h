#pragma once
// The ghost under an exorcism (host only): it flickers in and out of sight on every peer and walks
// to a new point of the hidden room about every second, while the exorcism book counts its six
// seconds. The book puts the ghost here and takes it out again.

#include "ghost/ghost_state.h"
#include "platform/core/routine.h"

class ExorcismState : public IGhostState {
 public:
  static constexpr float kShownSeconds = 0.5f;
  static constexpr float kHiddenSeconds = 1.5f;
  static constexpr float kMoveEvery = 1.f;

  float updatePeriod() override { return 1.f; }
  void Start(Ghost& ghost) override;
  void Update(Ghost& ghost) override;
  void Stop(Ghost& ghost) override;

  // Game time of the last move; 0 when the state is made.
  float lastTeleportTime = 0.f;

 private:
  void TeleportToNewPoint(Ghost& ghost);

  sh::RoutineHandle flicker_;
};
