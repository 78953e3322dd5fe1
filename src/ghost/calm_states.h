#pragma once
// The ghost's calm states between hunts (host only): idle in its own room, patrol, and paranormal
// activity (the outcome of a decision that did not turn into a hunt), which leads straight back to
// idle. Their routines run on the ghost's behaviour and end with it.

#include <vector>

#include <glm/vec3.hpp>

#include "ghost/ghost_state.h"
#include "platform/core/routine.h"

// Waits in the start room, hidden at the spawn point, and strolls between the room's navigation
// points; patrols after the type's IdleStateDuration.
class IdleState : public IGhostState {
 public:
  float updatePeriod() override;  // a whole number of seconds from 9 to 15, drawn at every read
  void Start(Ghost& ghost) override;
  void Update(Ghost& ghost) override;
  void Stop(Ghost& ghost) override;

 private:
  Ghost* ghost_ = nullptr;
  sh::RoutineHandle toPatrol_;
};

// Walks the start room's external patrol points, scares now and then, and returns to idle after
// the type's PatrolStateDuration.
class PatrolState : public IGhostState {
 public:
  float updatePeriod() override { return 1.f; }
  void Start(Ghost& ghost) override;
  void Update(Ghost& ghost) override;
  void Stop(Ghost& ghost) override;

  std::vector<glm::vec3> externalPatrolPoints;
  glm::vec3 currentTargetPoint{0.f};

 private:
  void ChooseTarget();
  static sh::Routine IRandomScares(Ghost* ghost);

  Ghost* ghost_ = nullptr;
  sh::RoutineHandle toIdle_;
  sh::RoutineHandle scares_;
};

// Says "PARANORMAL" and goes back to idle at once.
class ParanormalActivityState : public IGhostState {
 public:
  float updatePeriod() override { return 1.f; }
  void Start(Ghost& ghost) override;
  void Update(Ghost&) override {}
  void Stop(Ghost&) override {}
};
