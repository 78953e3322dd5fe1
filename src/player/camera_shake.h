#pragma once
// Shakes the object it is on (the player's camera; the ghost's exorcism effect shakes the scene's one):
// at a fixed period its local position jumps to a random point within `magnitude` in x and y
// (absolute, not offsets), keeping its z, until StopShaking, which leaves it where the last jump put
// it. Starting twice runs two shakes at once; one stop ends both.
// The shake draws from a generator of its own: the runtime's draws must agree between peers.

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
  sh::Random random_{0x5ca1ab1eu};
};
