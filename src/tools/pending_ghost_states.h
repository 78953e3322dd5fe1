#pragma once
// ---- Until the ghost's exorcism state lands in src/ghost: the smallest state that the exorcism
// book and the state button can put the ghost into. It does nothing of its own (the ghost stands
// as it was); the ghost's own exorcism (screams, throws, the sound-and-light effect) replaces it,
// and this file goes then.

#include "ghost/ghost_state.h"

class ExorcismState : public IGhostState {
 public:
  float updatePeriod() override { return 1.f; }
  void Start(Ghost&) override {}
  void Update(Ghost&) override {}
  void Stop(Ghost&) override {}
};
