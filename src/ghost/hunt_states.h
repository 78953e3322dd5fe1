#pragma once
// The ghost's hunts (host only). For now only the hunt's frame: the 3 s lead-in with the hunt
// conditions on every peer, the chase phase in which the ghost shows itself (HasHuntBegun), and the
// end after the type's huntDuration; choosing, chasing and killing a target are still to come.
// PreHuntState is the longer lead-in that ends in a hunt.

#include "ghost/ghost_state.h"
#include "platform/core/routine.h"

class HuntState : public IGhostState {
 public:
  float updatePeriod() override { return isPatroling ? 1.25f : 0.5f; }
  void Start(Ghost& ghost) override;
  void Update(Ghost&) override {}
  void Stop(Ghost& ghost) override;

  bool HasHuntBegun = false;
  bool isPatroling = false;

 private:
  sh::Routine IPreHunt();
  sh::Routine IHuntDuration();

  Ghost* ghost_ = nullptr;
  sh::RoutineHandle preHunt_;
  sh::RoutineHandle duration_;
};

class PreHuntState : public IGhostState {
 public:
  float updatePeriod() override;  // the type's preHuntDelay
  void Start(Ghost& ghost) override;
  void Update(Ghost&) override {}
  void Stop(Ghost& ghost) override;

 private:
  Ghost* ghost_ = nullptr;
  sh::RoutineHandle wait_;
};
