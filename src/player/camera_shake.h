#pragma once
// Shakes the object it sits on (the player's camera) by jumping its local position every
// `delayBetweenShakes` seconds until stopped; the ghost's exorcism effect shakes the scene's one.
// Starting twice runs two shakes at once; one StopShaking ends both, and the object keeps its last
// shaken position.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/random.h"

class CameraShake : public sh::Behaviour {
  SH_CLASS(CameraShake, sh::Behaviour)

  void StartShaking(float magnitude, float delayBetweenShakes);
  void StopShaking();
  bool IsShaking() const;

 private:
  sh::Routine ShakeIndefinitely(float magnitude, float delayBetweenShakes);

  std::vector<sh::RoutineHandle> shakes_;
  sh::Random random_;  // the shake leaves the runtime's draws alone
};
