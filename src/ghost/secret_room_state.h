#pragma once
// The ghost's secret-room phase (host only), entered once the players' configuration matches the
// ghost's type. For now only its watch over the living: once nobody is left alive the mission
// ends (in the tutorial, the revive window opens). The walk into the hidden room, its door and the
// countdown to a hunt come with the secret room's own work.
//
// The watch ends with its state: a watch left running by an earlier visit would ask for the end of
// the mission again, and every request would open another results window.

#include "ghost/ghost_state.h"
#include "platform/core/routine.h"

class SecretRoomState : public IGhostState {
 public:
  float updatePeriod() override { return 1.f; }
  void Start(Ghost& ghost) override;
  void Update(Ghost&) override {}
  void Stop(Ghost& ghost) override;

  // The all-dead watch of this visit is running.
  bool IsWatching() const { return static_cast<bool>(watch_); }

 private:
  static sh::Routine ICheckAllPlayersDead(Ghost* ghost);

  sh::RoutineHandle watch_;
};
