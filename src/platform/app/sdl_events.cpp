/*
 * Translates SDL events into calls on Input and returns what the host itself must act on, such as
 * quitting, a resize or a screenshot, as a request. Between events it remembers which SDL finger
 * has which small id and whether the left mouse button is held, since a held button takes up a
 * finger id as well. Losing focus clears both.
 */
#include "platform/app/sdl_events.h"

#include <algorithm>

namespace sh::app {

// The three ranges are mapped by offset, so Key must list its letters, Num1 to Num9 and F1 to F12
// in SDL's order without gaps: C is 2 past A in both. SDL places 0 after 9, which is why it has
// its own case below.
Key KeyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::Unknown;
  }
}

namespace {
MouseButton ButtonFrom(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}
}  // namespace

// Answers the id a finger already has, or gives it the lowest free one. With ids 0 and 1 down,
// lifting 0 and touching again gives 0, while the other finger keeps 1.
int SdlEventFeeder::FingerFor(SDL_FingerID finger) {
  for (const Finger& f : fingers_)
    if (f.sdl == finger) return f.id;
  int id = 0;
  auto taken = [this](int candidate) {
    // A held left button counts as a touch under this id, so a real finger must not get it at the
    // same time.
    if (mouseTouching_ && candidate == Input::kMouseFingerId) return true;
    return std::any_of(fingers_.begin(), fingers_.end(), [candidate](const Finger& f) { return f.id == candidate; });
  };
  while (taken(id)) ++id;
  fingers_.push_back({finger, id});
  return id;
}

void SdlEventFeeder::Forget(SDL_FingerID finger) {
  std::erase_if(fingers_, [finger](const Finger& f) { return f.sdl == finger; });
}

unsigned SdlEventFeeder::Feed(const SDL_Event& e, Input& input, glm::vec2 drawable, glm::vec2 scale) {
  switch (e.type) {
    case SDL_QUIT:
      return kQuit;
    case SDL_WINDOWEVENT:
      // Key, button and finger releases may go unreported once the window has lost focus, so
      // everything held is let go here; otherwise it could stay pressed.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.ReleaseAll();
        input.SetCursorLocked(false);
        mouseTouching_ = false;
        fingers_.clear();
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return kResized;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return kQuit;
      return kNoRequest;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const Key key = KeyFromScancode(e.key.keysym.scancode);
      input.KeyEvent(key, down);
      // Input has been told of the key by now, repeats included. The requests below answer the
      // first press alone, so holding F11 does not flip the screen mode over and over.
      if (!down || e.key.repeat) return kNoRequest;
      if (key == Key::Escape) input.SetCursorLocked(false);
      if (key == Key::F11) return kToggleFullscreen;
      if (key == Key::F3) return kToggleFrameOverlay;
      if (key == Key::F12) return kScreenshot;
      return kNoRequest;
    }
    case SDL_TEXTINPUT:
      input.TextEvent(e.text.text);
      return kNoRequest;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events under this id. They are dropped, here and for
      // buttons and the wheel, because the finger events already carry the touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return kNoRequest;
      input.MouseMotion(glm::vec2(e.motion.x, e.motion.y) * scale, glm::vec2(e.motion.xrel, e.motion.yrel) * scale);
      return kNoRequest;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return kNoRequest;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const MouseButton button = ButtonFrom(e.button.button);
      if (button == MouseButton::Left) mouseTouching_ = down;
      input.MouseButtonEvent(button, down, glm::vec2(e.button.x, e.button.y) * scale);
      return kNoRequest;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return kNoRequest;
      input.MouseWheel(e.wheel.preciseY);
      return kNoRequest;
    case SDL_FINGERDOWN:
      // SDL gives finger positions as fractions of the window, so they are multiplied by the
      // drawable size, while mouse positions take the scale. A touch at (0.5, 0.25) on 1280 x 720
      // lands at (640, 180).
      input.FingerDown(FingerFor(e.tfinger.fingerId), glm::vec2(e.tfinger.x, e.tfinger.y) * drawable);
      return kNoRequest;
    case SDL_FINGERMOTION:
      input.FingerMove(FingerFor(e.tfinger.fingerId), glm::vec2(e.tfinger.x, e.tfinger.y) * drawable);
      return kNoRequest;
    case SDL_FINGERUP:
      input.FingerUp(FingerFor(e.tfinger.fingerId), glm::vec2(e.tfinger.x, e.tfinger.y) * drawable);
      // The finger is forgotten after FingerUp has used its id. Done earlier, FingerFor would
      // treat it as a new finger and might release a different id.
      Forget(e.tfinger.fingerId);
      return kNoRequest;
    default:
      return kNoRequest;
  }
}

}  // namespace sh::app
