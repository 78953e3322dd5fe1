#pragma once
// The ghost's calm states between hunts (host only): idle in its own room, patrol, paranormal
// activity (the outcome of a decision that did not turn into a hunt), which leads straight back to
// idle, and the paralysis a cross casts on a hunting ghost. Their routines run on the ghost's
// behaviour and end with it; a state's Stop ends those that die with the state.

#include <vector>

#include <glm/vec3.hpp>

#include "ghost/ghost_state.h"
#include "platform/core/routine.h"

// Waits in the start room, hidden at the spawn point, and strolls between the room's navigation
// points; patrols after the type's IdleStateDuration. One second after entry it checks whether
// anybody is left alive (its check outlives the state and ends by itself).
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

// Walks the start room's external patrol points, scares now and then (every 20 to 40 s), and
// returns to idle after the type's PatrolStateDuration.
class PatrolState : public IGhostState {
 public:
  // What a scare draw does: 0 the exorcism effect for 3 s, 1 a throw, 2 a scream, 3 a hunt, 4 the
  // house lights off.
  enum Scare { kExorcismEffect = 0, kThrow = 1, kScream = 2, kHunt = 3, kLightsOff = 4 };

  float updatePeriod() override { return 1.f; }
  void Start(Ghost& ghost) override;
  void Update(Ghost& ghost) override;
  void Stop(Ghost& ghost) override;

  // One scare, run on the ghost (a hunt ends the patrol, and with it the scares).
  static sh::Routine IScare(Ghost* ghost, int scare);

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

// The cross worked: the ghost stands still and visible for `paralysisDuration` seconds. Its
// routine outlives the state: whatever state the ghost is in by then, the paralysis ends on time by
// hiding the ghost and sending it to the secret-room phase or to idle.
class ParalyzedState : public IGhostState {
 public:
  static constexpr const char* kCrossActive = "crossActive";

  float updatePeriod() override { return paralysisDuration; }
  void Start(Ghost& ghost) override;
  void Update(Ghost&) override {}
  void Stop(Ghost& ghost) override;

  float paralysisDuration = 4.f;

 private:
  static sh::Routine IParalysis(Ghost* ghost, float duration);
};
