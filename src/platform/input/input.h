#pragma once
// What the player's hands did this frame: touches (the mouse's left button acts as touch 0), keys,
// the mouse and typed text. Window hosts, scripted players and tests feed events between frames; the
// frame loop's input step turns them into this frame's state, which stays fixed for the whole frame.
//
// Positions are window pixels with the origin at the window's top-left corner, y down.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/frame_system.h"
#include "platform/input/desktop_controls.h"

namespace sh {

class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.f};
  glm::vec2 deltaPosition{0.f};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// The keys the game and its desktop mapping read.
enum class Key : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Enter, Escape, Backspace, Tab, Delete, Home, End,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

class Input : public FrameSystem {
 public:
  // The finger id the mouse's left button reports as.
  static constexpr int kMouseFingerId = 0;

  // The runtime's input, made on first use and added to its frame systems.
  static Input& Of(Runtime& runtime);

  // This frame's state.
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
  bool GetKeyUp(Key key) const { return released_[Index(key)]; }
  // UTF-8 text typed this frame (for text fields).
  const std::string& TypedText() const { return typed_; }
  glm::vec2 MousePosition() const { return mousePosition_; }
  // Relative mouse motion this frame (also while the cursor is locked).
  glm::vec2 MouseDelta() const { return mouseDelta_; }
  bool GetMouseButton(MouseButton button) const { return mouseHeld_[Index(button)]; }
  bool GetMouseButtonDown(MouseButton button) const { return mousePressed_[Index(button)]; }
  bool GetMouseButtonUp(MouseButton button) const { return mouseReleased_[Index(button)]; }
  float ScrollDelta() const { return scroll_; }
  // A mouse has reported itself (desktop): hover looks follow it.
  bool HasMouse() const { return mouseSeen_; }
  glm::vec2 WindowSize() const { return windowSize_; }

  // The joystick deflection the desktop keys ask for this frame (zero without the desktop mapping).
  glm::vec2 MoveAxis() const { return desktop_.MoveAxis(*this); }
  DesktopControls& Desktop() { return desktop_; }
  const DesktopControls& Desktop() const { return desktop_; }

  // Cursor confinement, as the game asks for it. With the desktop mapping this is relative mouse mode
  // (every motion looks) until Escape; a held right button captures the cursor too.
  void SetCursorLocked(bool locked);
  // What the host applies: hide and capture the cursor while this is true.
  bool CursorLocked() const { return desktop_.Enabled() ? desktop_.CursorCaptured() : cursorLocked_; }

  // Text fields ask for typed text while one has the focus; the host starts or stops its text input
  // (an on-screen keyboard on phones) to match.
  void SetTextInputActive(bool active) { textInputActive_ = active; }
  bool TextInputActive() const { return textInputActive_; }

  // Feeding, between frames (window hosts, scripted players, tests).
  void SetWindowSize(glm::vec2 size) { windowSize_ = size; }
  void FingerDown(int fingerId, glm::vec2 position);
  void FingerMove(int fingerId, glm::vec2 position);
  void FingerUp(int fingerId, glm::vec2 position);
  void FingerCancel(int fingerId);
  void KeyEvent(Key key, bool down);
  void TextEvent(std::string_view utf8);
  void MouseMotion(glm::vec2 position, glm::vec2 relative);
  void MouseButtonEvent(MouseButton button, bool down, glm::vec2 position);
  void MouseWheel(float delta);
  // Lets go of every key, button and finger (the window lost focus).
  void ReleaseAll();

  void SampleInput() override;

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  static constexpr std::size_t kButtons = static_cast<std::size_t>(MouseButton::Count);
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t Index(MouseButton button) { return static_cast<std::size_t>(button); }

  // A finger as the events left it since the last sample.
  struct Finger {
    int id = 0;
    glm::vec2 position{0.f};
    glm::vec2 sampledPosition{0.f};
    bool began = false;   // went down since the last sample
    bool ended = false;   // lifted since the last sample
    bool canceled = false;
  };
  Finger* FindFinger(int fingerId);

  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> pressed_{};
  std::array<bool, kKeys> released_{};
  std::array<bool, kKeys> heldNow_{};       // as the events left it
  std::array<bool, kKeys> pressedSince_{};  // went down since the last sample (even if up again)
  std::array<bool, kKeys> releasedSince_{};
  std::array<bool, kButtons> mouseHeld_{};
  std::array<bool, kButtons> mousePressed_{};
  std::array<bool, kButtons> mouseReleased_{};
  std::array<bool, kButtons> mouseHeldNow_{};
  std::array<bool, kButtons> mousePressedSince_{};
  std::array<bool, kButtons> mouseReleasedSince_{};
  std::string typed_;
  std::string typedSince_;
  glm::vec2 mousePosition_{0.f};
  glm::vec2 mouseDelta_{0.f};
  glm::vec2 mouseDeltaSince_{0.f};
  float scroll_ = 0.f;
  float scrollSince_ = 0.f;
  glm::vec2 windowSize_{1920.f, 1080.f};
  bool cursorLocked_ = false;
  bool textInputActive_ = false;
  bool mouseSeen_ = false;
  bool addedToRuntime_ = false;
  DesktopControls desktop_;
};

}  // namespace sh
