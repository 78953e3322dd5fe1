#pragma once
// One dial of the camera configuration: dragging along its axis changes the value in steps of 5
// between 5 and 100 (an exact half snaps to the even step), each new step ticks, and the dial's
// moving part glides after the finger.

#include <glm/vec2.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_event.h"

class ConfigWheel : public sh::Behaviour,
                    public sh::PointerPressHandler,
                    public sh::PointerMoveHandler,
                    public sh::PointerReleaseHandler {
  SH_CLASS(ConfigWheel, sh::Behaviour)

  sh::UiEvent<float> onValueChanged;
  // Authored: the moving part, the drag axis (x, else y) and value units per canvas unit of drag.
  sh::Ref<sh::Transform> transform;
  bool isHorizontal = true;
  float wheelSensivity = 0.25f;

  float value = 0.f;
  sh::Ref<sh::AudioSource> audioSource;
  glm::vec2 previousTouchPosition{0.f};
  float startPosition = 0.f;
  float startValue = 0.f;
  float minValue = 5.f;
  float maxValue = 100.f;
  float step = 20.f;  // kept for the authored data; the snapping uses steps of 5
  float startTouch = 0.f;
  float targetPos = 0.f;
  bool isHoldingOnThis = false;

  // 5 x the integer nearest to raw / 5, a half to the even one, held within the limits.
  static float Snap(float raw, float minValue, float maxValue);

  // Takes the tick's source, the moving part's place and the value (the part is not moved to it).
  void Init(sh::AudioSource* source, float targetValue);

  void OnPointerPress(const sh::PointerEvent& event) override;
  void OnPointerMove(const sh::PointerEvent& event) override;
  void OnPointerRelease(const sh::PointerEvent& event) override;

 protected:
  void Update() override;

 private:
  float AxisOf(const glm::vec3& position) const { return isHorizontal ? position.x : position.y; }
  // The touch on the drag axis, in the canvas units of the wheel's own rectangle.
  float TouchOnAxis(const sh::PointerEvent& event) const;
  sh::Transform& Moving() { return transform ? *transform.Get() : GetTransform(); }
};
