/*
 * Turns keyboard state into a joystick vector and mouse motion into the drag of one virtual finger
 * sent back through Input. Relative mode and the held right button can each keep that finger down,
 * so it is lifted only when neither still wants it.
 */
#include "platform/input/desktop_controls.h"

#include <cmath>

#include "platform/input/input.h"

namespace sh {

glm::vec2 DesktopControls::MoveAxis(const Input& input) const {
  if (!enabled_) return glm::vec2(0.f);
  auto held = [&input](Key a, Key b) { return input.GetKey(a) || input.GetKey(b); };
  glm::vec2 axis(0.f);
  if (held(Key::D, Key::Right)) axis.x += 1.f;
  if (held(Key::A, Key::Left)) axis.x -= 1.f;
  if (held(Key::W, Key::Up)) axis.y += 1.f;
  if (held(Key::S, Key::Down)) axis.y -= 1.f;
  // A diagonal is no faster than a straight walk.
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
  // W and D give (1, 1), scaled to about (0.71, 0.71); opposite keys cancel to zero.
  return length > 1.f ? axis / length : axis;
}

glm::vec2 DesktopControls::LookStart(const Input& input) const {
  const glm::vec2 size = input.WindowSize();
  return {size.x * 0.75f, size.y * 0.5f};
}

bool DesktopControls::InLookArea(const Input& input, glm::vec2 point) const {
  const glm::vec2 size = input.WindowSize();
  return point.x >= size.x * 0.5f && point.x <= size.x && point.y >= 0.f && point.y <= size.y;
}

void DesktopControls::StartLook(Input& input) {
  // Keeps downs and ups paired, so callers may ask for a look that is already running.
  if (fingerDown_) return;
  finger_ = LookStart(input);
  input.FingerDown(kLookFingerId, finger_);
  fingerDown_ = true;
}

void DesktopControls::EndLook(Input& input) {
  if (!fingerDown_) return;
  input.FingerUp(kLookFingerId, finger_);
  fingerDown_ = false;
}

void DesktopControls::SetRelativeMode(Input& input, bool relative) {
  if (!enabled_ || relative == relative_) return;
  relative_ = relative;
  if (relative_) {
    StartLook(input);
  } else if (!rightLooking_) {
    EndLook(input);
  }
}

void DesktopControls::OnMouseButton(Input& input, MouseButton button, bool down) {
  // A press or release that matches the current state is dropped, such as the button release that
  // follows Escape.
  if (!enabled_ || button != MouseButton::Right || down == rightLooking_) return;
  rightLooking_ = down;
  if (down) {
    StartLook(input);
  } else if (!relative_) {
    EndLook(input);
  }
}

void DesktopControls::OnMouseMotion(Input& input, glm::vec2 relative) {
  if (!enabled_ || !Looking() || relative == glm::vec2(0.f)) return;
  StartLook(input);
  const glm::vec2 next = finger_ + relative * lookScale_;
  if (!InLookArea(input, next)) {
    // The virtual finger ran off its half: lift it and put it down again in the middle, so the
    // drag can go on for ever in any direction.
    EndLook(input);
    // The motion that crossed the edge is dropped. In a 1000 by 600 window the finger restarts at
    // (750, 300).
    StartLook(input);
    return;
  }
  finger_ = next;
  input.FingerMove(kLookFingerId, finger_);
}

void DesktopControls::OnKey(Input& input, Key key, bool down) {
  if (enabled_ && down && key == Key::Escape) {
    relative_ = false;
    rightLooking_ = false;
    EndLook(input);
  }
}

// Works even when the controls are disabled, so a finger already down still gets its up event.
void DesktopControls::ReleaseAll(Input& input) {
  relative_ = false;
  rightLooking_ = false;
  EndLook(input);
}

}  // namespace sh
