/*
 * Turns a drag along one axis into a stepped value and slides the dial's moving part to match. A
 * press records the value, the part's place and the touch; each move is measured from that record
 * and not from the previous move, so rounding never adds up during a drag. Moves only set
 * targetPos, and Update carries the part there over the following frames.
 */
#include "mission/config_wheel.h"

#include <algorithm>
#include <cmath>

#include "core/audio_manager.h"
#include "platform/core/runtime.h"
#include "platform/ui/rect_transform.h"

SH_DESCRIBE(ConfigWheel) {
  SH_FIELD(transform);
  SH_FIELD(isHorizontal);
  SH_FIELD(wheelSensivity);
}

namespace {
// Nearest integer; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfToEven(float x) {
  const float floor = std::floor(x);
  const float rest = x - floor;
  if (rest < 0.5f) return floor;
  if (rest > 0.5f) return floor + 1.f;
  return std::fmod(floor, 2.f) == 0.f ? floor : floor + 1.f;
}
}  // namespace

float ConfigWheel::Snap(float raw, float minValue, float maxValue) {
  // 62.5 gives 12.5, which rounds to 12 and so 60; 67.5 gives 13.5, then 14 and 70. With limits 5
  // and 100, a raw 2 rounds to 0 and is raised to 5.
  return std::clamp(5.f * RoundHalfToEven(raw / 5.f), minValue, maxValue);
}

void ConfigWheel::Init(sh::AudioSource* source, float targetValue) {
  audioSource = source;
  targetPos = AxisOf(Moving().LocalPosition());
  value = targetValue;
}

float ConfigWheel::TouchOnAxis(const sh::PointerEvent& event) const {
  const sh::RectTransform* rect = GetComponent<sh::RectTransform>();
  const glm::vec2 point = rect ? event.LocalPosition(*rect) : event.worldPosition;
  return isHorizontal ? point.x : point.y;
}

void ConfigWheel::OnPointerPress(const sh::PointerEvent& event) {
  isHoldingOnThis = true;
  previousTouchPosition = event.position;
  startPosition = AxisOf(Moving().LocalPosition());
  startValue = value;
  startTouch = TouchOnAxis(event);
}

void ConfigWheel::OnPointerMove(const sh::PointerEvent& event) {
  if (!isHoldingOnThis) return;
  // From 50, a drag of 30 units at 0.25 gives 57.5, which snaps to 60.
  const float raw = startValue + (TouchOnAxis(event) - startTouch) * wheelSensivity;
  const float snapped = Snap(raw, minValue, maxValue);
  if (snapped != value) {
    value = snapped;
    AudioManager* audio = AudioManager::instance(GetRuntime());
    if (audio && audioSource) audio->PlaySound(Sound::WheelTick, *audioSource);
    onValueChanged.Invoke(value);
  }
  // The inverse of the drag formula, applied to the snapped value: going from 50 to 60 at 0.25
  // puts the part 40 units from its start, even if the finger moved 30. The test avoids dividing
  // by zero.
  if (wheelSensivity != 0.f) targetPos = startPosition + (value - startValue) / wheelSensivity;
}

void ConfigWheel::OnPointerRelease(const sh::PointerEvent& event) {
  (void)event;
  isHoldingOnThis = false;
}

void ConfigWheel::Update() {
  sh::Transform& moving = Moving();
  glm::vec3 position = moving.LocalPosition();
  float& axis = isHorizontal ? position.x : position.y;
  // Covers a share of the remaining distance: 20% in a 0.02 s frame. The clamp makes frames of 0.1
  // s or longer land on the target instead of overshooting.
  axis += (targetPos - axis) * std::clamp(GetRuntime().Time().DeltaTime() * 10.f, 0.f, 1.f);
  moving.SetLocalPosition(position);
}
