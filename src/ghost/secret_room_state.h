#pragma once
// The ghost's secret-room phase (host only), entered once the players' configuration matches the
// ghost's type. The ghost walks into this mission's hidden room and its hidden door comes into
// play. A player who comes into the ghost's room makes the ghost flash into view, blurs the host's
// view for a moment and starts an 8-second countdown to a hunt, broken off when the room is empty
// again. Meanwhile a watch looks once a second whether anybody is left alive.
//
// The watch ends with its state: a watch left running by an earlier visit would ask for the end of
// the mission again, and every request would open another results window.

#include <cstdint>

#include "ghost/ghost_state.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/post_process.h"

class SecretRoomState : public IGhostState {
 public:
  static constexpr float kHuntCountdown = 8.f;
  static constexpr float kFlashSeconds = 0.5f;
  static constexpr float kBlurSeconds = 0.5f;

  float updatePeriod() override { return 1.f; }
  void Start(Ghost& ghost) override;
  void Update(Ghost&) override {}
  void Stop(Ghost& ghost) override;

  // Listeners of the ghost's room check.
  void StartHuntCountdown();
  void StopHuntCountdown();

  bool IsCountingDown() const { return static_cast<bool>(huntCountdown_); }
  // The all-dead watch of this visit is running.
  bool IsWatching() const { return static_cast<bool>(watch_); }

 private:
  void WalkIntoSecretRoom(Ghost& ghost);
  void ToggleGhostVisibility();
  void TriggerBlurEffect();
  static sh::Routine ICheckAllPlayersDead(Ghost* ghost);

  Ghost* ghost_ = nullptr;
  sh::Ref<sh::PostProcessVolume> volume_;
  sh::RoutineHandle huntCountdown_;
  sh::RoutineHandle watch_;
  std::uint64_t enterListener_ = 0;
  std::uint64_t leaveListener_ = 0;
};
