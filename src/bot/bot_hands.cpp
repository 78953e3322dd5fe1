#include "bot/bot_hands.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bot {

namespace {
constexpr float kEdge = 40.f;  // the look finger keeps this far from the window's sides
}

BotHands::BotHands(sh::Runtime& runtime) : runtime_(runtime), input_(sh::Input::Of(runtime)) {
  input_.Desktop().SetEnabled(false);  // keys reach the game as themselves, as on a phone
}

void BotHands::BeginFrame() {
  if (tapUp_) {
    input_.FingerUp(kTapFinger, tapAt_);
    tapUp_ = false;
  }
  if (keyUp_) {
    input_.KeyEvent(*keyUp_, false);
    keyUp_.reset();
  }
}

void BotHands::Steer(const sh::Joystick* stick, glm::vec2 axis) {
  const sh::RectTransform* rect = stick ? stick->GetComponent<sh::RectTransform>() : nullptr;
  if (!rect || glm::length(axis) < 1e-3f) {
    if (stickDown_) input_.FingerUp(kStickFinger, {0.f, 0.f});
    stickDown_ = false;
    return;
  }
  const sh::UiRect screen = sh::UiSystem::Of(runtime_).ScreenRectOf(*rect);
  const glm::vec2 centre = screen.Center();
  const float radius = 0.5f * std::min(screen.Size().x, screen.Size().y);
  if (glm::length(axis) > 1.f) axis = glm::normalize(axis);
  const glm::vec2 at = centre + glm::vec2(axis.x, -axis.y) * radius;  // window pixels run down
  if (!stickDown_) {
    // Down on the stick's middle this frame, the slide next: a down and a move in one frame reach
    // the game as one press where the finger ends, and a push straight back ends on the stick's
    // lower edge, which is not the stick's.
    input_.FingerDown(kStickFinger, centre);
    stickDown_ = true;
    return;
  }
  input_.FingerMove(kStickFinger, at);
}

glm::vec2 BotHands::LookHome() const {
  const glm::vec2 window = input_.WindowSize();
  return {std::max(kLookLineX + kEdge, 0.72f * window.x), 0.3f * window.y};
}

void BotHands::Drag(glm::vec2 pixels) {
  const glm::vec2 window = input_.WindowSize();
  if (!look_) {
    look_ = LookHome();
    input_.FingerDown(kLookFinger, *look_);
    return;  // the press itself turns nothing
  }
  glm::vec2 next = *look_ + pixels;
  const bool offSide = next.x < kLookLineX + kEdge || next.x > window.x - kEdge || next.y < kEdge || next.y > window.y - kEdge;
  if (offSide) {
    // Lift and put the finger down again at home; the turn goes on next frame.
    input_.FingerUp(kLookFinger, *look_);
    look_.reset();
    return;
  }
  if (pixels != glm::vec2(0.f)) input_.FingerMove(kLookFinger, next);
  look_ = next;
}

void BotHands::LiftLook() {
  if (look_) input_.FingerUp(kLookFinger, *look_);
  look_.reset();
}

bool BotHands::Tap(glm::vec2 at) {
  if (tapUp_) return false;
  input_.FingerDown(kTapFinger, at);
  tapAt_ = at;
  tapUp_ = true;
  return true;
}

bool BotHands::TapRect(const sh::RectTransform& rect) { return Tap(sh::UiSystem::Of(runtime_).ScreenCenterOf(rect)); }

void BotHands::PressKey(sh::Key key) {
  if (keyUp_) input_.KeyEvent(*keyUp_, false);
  input_.KeyEvent(key, true);
  keyUp_ = key;
}

}  // namespace bot

namespace bot {

void BotHands::Type(const std::string& utf8) { input_.TextEvent(utf8); }

void BotHands::SlideTo(glm::vec2 at) {
  if (!slide_) input_.FingerDown(kSlideFinger, at);
  else input_.FingerMove(kSlideFinger, at);
  slide_ = at;
}

void BotHands::LiftSlide() {
  if (slide_) input_.FingerUp(kSlideFinger, *slide_);
  slide_.reset();
}

}  // namespace bot
