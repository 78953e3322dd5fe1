#include "player/camera_shake.h"

#include "platform/core/transform.h"

SH_DESCRIBE(CameraShake) {}

void CameraShake::StartShaking(float magnitude, float delayBetweenShakes) {
  StartRoutine(ShakeIndefinitely(magnitude, delayBetweenShakes));
}

void CameraShake::StopShaking() { StopAllRoutines(); }

sh::Routine CameraShake::ShakeIndefinitely(float magnitude, float delayBetweenShakes) {
  const glm::vec3 rest = GetTransform().LocalPosition();
  for (;;) {
    const float x = random_.RangeInclusive(-1.f, 1.f) * magnitude;
    const float y = random_.RangeInclusive(-1.f, 1.f) * magnitude;
    GetTransform().SetLocalPosition({x, y, rest.z});
    co_await sh::WaitSeconds(delayBetweenShakes);
  }
}
