/*
 * Turns one finger's position, or the movement keys when no finger holds the stick, into a
 * direction within the unit circle. A press claims the stick by storing the pointer's id; moves
 * and releases with another id are ignored until it is freed. Both sources go through Shaped, and
 * LateUpdate places the handle from the same Direction that callers read.
 */
#include "platform/ui/joystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace sh {

SH_DESCRIBE(Joystick) {
  d.Field("handle", &Joystick::handle_);
  d.Field("handleRange", &Joystick::handleRange_);
  d.Field("deadZone", &Joystick::deadZone_);
  d.Field("axes", &Joystick::axes_);
}

glm::vec2 Joystick::Shaped(glm::vec2 raw) const {
  if (axes_ == JoystickAxes::Horizontal) raw.y = 0.f;
  if (axes_ == JoystickAxes::Vertical) raw.x = 0.f;
  // Measured after the unused axis is dropped, so on a horizontal stick a raw (1, 1) gives a full
  // 1 and not 0.71.
  const float length = glm::length(raw);
  if (length > 1.f) raw /= length;
  // Tests the length before scaling; a raw (3, 4) has length 5 and comes out as (0.6, 0.8).
  if (length < deadZone_) raw = glm::vec2(0.f);
  return raw;
}

glm::vec2 Joystick::Direction() const {
  if (Held()) return touch_;
  if (!IsActiveAndEnabled()) return glm::vec2(0.f);
  return Shaped(Input::Of(GetRuntime()).MoveAxis());
}

void Joystick::Deflect(const PointerEvent& event) {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const UiRect r = rect->Rect();
  // The floor keeps the division below finite when the rectangle has no size.
  const float radius = std::max(std::min(r.Size().x, r.Size().y) * 0.5f, 1e-3f);
  touch_ = Shaped((event.LocalPosition(*rect) - r.Center()) / radius);
}

void Joystick::OnPointerPress(const PointerEvent& event) {
  if (Held()) return;  // one finger steers
  finger_ = event.pointerId;
  Deflect(event);
}

void Joystick::OnPointerMove(const PointerEvent& event) {
  if (event.pointerId == finger_) Deflect(event);
}

void Joystick::OnPointerRelease(const PointerEvent& event) {
  if (event.pointerId != finger_) return;
  finger_ = -1;
  touch_ = glm::vec2(0.f);
}

void Joystick::LateUpdate() {
  RectTransform* handle = handle_.Get();
  RectTransform* rect = GetComponent<RectTransform>();
  if (!handle || !rect) return;
  const glm::vec2 size = rect->Rect().Size();
  const float radius = std::min(size.x, size.y) * 0.5f;
  // With a 200 by 160 stick the radius is 80, so a full deflection at range 0.5 moves the handle
  // 40 units.
  handle->SetAnchoredPosition(Direction() * radius * handleRange_);
}

// A release may not arrive once disabled, so the finger is let go here; otherwise Held would stay
// true and block new presses.
void Joystick::OnDisable() {
  finger_ = -1;
  touch_ = glm::vec2(0.f);
}

}  // namespace sh
