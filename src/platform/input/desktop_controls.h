#pragma once
// The desktop's way onto the touch controls the game reads: WASD or the arrow keys deflect the
// on-screen joystick, and the mouse turns the view as a look drag on the right half of the window
// (a virtual finger), either while the right button is held or in relative mouse mode. The cursor is
// captured only while looking; Escape lets it go.

#include <cstdint>

#include <glm/vec2.hpp>

namespace sh {

class Input;
enum class Key : std::uint8_t;
enum class MouseButton : std::uint8_t;

class DesktopControls {
 public:
  // The finger id of the mouse-look drag; UI routing ignores it.
  static constexpr int kLookFingerId = 1 << 20;

  // Off: keys and the mouse reach the game only as themselves (scripted players, phones).
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  // Window pixels the look finger moves per pixel of mouse motion.
  void SetLookScale(float scale) { lookScale_ = scale; }
  float LookScale() const { return lookScale_; }

  // The joystick deflection the held keys ask for, each axis -1..1, diagonals of length 1.
  glm::vec2 MoveAxis(const Input& input) const;

  // Relative mouse mode: every mouse motion looks; the host hides and captures the cursor.
  void SetRelativeMode(Input& input, bool relative);
  bool RelativeMode() const { return relative_; }
  // What the host applies: captured while looking (right button held or relative mode).
  bool CursorCaptured() const { return relative_ || rightLooking_; }
  // The left button acts as touch 0 only while the cursor is free to point at things.
  bool MouseActsAsTouch() const { return !enabled_ || !relative_; }

  // Fed by Input as the host's events arrive.
  void OnMouseButton(Input& input, MouseButton button, bool down);
  void OnMouseMotion(Input& input, glm::vec2 relative);
  void OnKey(Input& input, Key key, bool down);
  // Focus lost: the look drag ends and the cursor is let go.
  void ReleaseAll(Input& input);

 private:
  bool Looking() const { return relative_ || rightLooking_; }
  void StartLook(Input& input);
  void EndLook(Input& input);
  glm::vec2 LookStart(const Input& input) const;
  bool InLookArea(const Input& input, glm::vec2 point) const;

  bool enabled_ = true;
  bool relative_ = false;
  bool rightLooking_ = false;
  bool fingerDown_ = false;
  glm::vec2 finger_{0.f};
  float lookScale_ = 1.f;
};

}  // namespace sh
