#pragma once
// A scripted player's hands on the game's controls, fed to the runtime's Input between frames as a
// window host feeds a person's: one finger on the on-screen stick, one dragging on the look side of
// the screen, taps on buttons, key presses. Nothing else reaches the game.

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/input.h"

namespace sh {
class Joystick;
class Runtime;
class RectTransform;
}  // namespace sh

namespace bot {

class BotHands {
 public:
  static constexpr int kStickFinger = 11;
  static constexpr int kLookFinger = 12;
  static constexpr int kTapFinger = 13;
  // Touches at or right of this window pixel turn the view.
  static constexpr float kLookLineX = 800.f;

  explicit BotHands(sh::Runtime& runtime);

  // Lifts last frame's taps and keys; called once a frame before anything else is fed.
  void BeginFrame();
  // The stick's deflection (x right, y forward, length at most 1); zero lets go of it.
  void Steer(const sh::Joystick* stick, glm::vec2 axis);
  // Drags the look finger by window pixels (x right, y down); zero holds it still.
  void Drag(glm::vec2 pixels);
  // Lifts the look finger (a window is open: looking does nothing).
  void LiftLook();
  // Down now, up next frame; false while a tap is still in flight.
  bool Tap(glm::vec2 at);
  bool TapRect(const sh::RectTransform& rect);
  void PressKey(sh::Key key);
  // A finger held down and slid (a dial in a window): down at `at`, then moved each frame.
  static constexpr int kSlideFinger = 14;
  void SlideTo(glm::vec2 at);
  void LiftSlide();
  // Typed text, as a keyboard gives it to the field that has the focus.
  void Type(const std::string& utf8);
  bool Tapping() const { return tapUp_; }

 private:
  glm::vec2 LookHome() const;

  sh::Runtime& runtime_;
  sh::Input& input_;
  bool stickDown_ = false;
  std::optional<glm::vec2> look_;  // where the look finger is, while down
  bool tapUp_ = false;             // a tap's finger goes up this frame
  glm::vec2 tapAt_{0.f};
  std::optional<sh::Key> keyUp_;
  std::optional<glm::vec2> slide_;
};

}  // namespace bot
