/*
 * Runs each shake as an endless routine that moves the object and then waits, keeping the handles
 * so that IsShaking can ask whether one still runs.
 */
#include "player/camera_shake.h"

#include <algorithm>

#include "platform/core/transform.h"

SH_DESCRIBE(CameraShake) {}

void CameraShake::StartShaking(float magnitude, float delayBetweenShakes) {
  shakes_.push_back(StartRoutine(ShakeIndefinitely(magnitude, delayBetweenShakes)));
}

void CameraShake::StopShaking() {
  // Ends every routine of this behaviour, so one added here for another purpose would stop too.
  StopAllRoutines();
  shakes_.clear();
}

bool CameraShake::IsShaking() const {
  return std::any_of(shakes_.begin(), shakes_.end(), [](const sh::RoutineHandle& shake) { return shake.IsRunning(); });
}

// x and y jump to absolute offsets around the parent, not around where the object stood.
sh::Routine CameraShake::ShakeIndefinitely(float magnitude, float delayBetweenShakes) {
  sh::Transform& transform = GetTransform();
  // Read once: each jump writes this z back over later changes.
  const glm::vec3 start = transform.LocalPosition();
  for (;;) {
    transform.SetLocalPosition({random_.RangeInclusive(-1.f, 1.f) * magnitude,
                                random_.RangeInclusive(-1.f, 1.f) * magnitude, start.z});
    co_await sh::WaitSeconds(std::max(delayBetweenShakes, 0.f));
  }
}
