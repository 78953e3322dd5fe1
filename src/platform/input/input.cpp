/*
 * Collects window events between frames and turns them into one frame's fixed state. Events build
 * up in heldNow_, the ...Since_ members and fingers_; SampleInput copies these into what the
 * getters read and then empties the accumulators. The mouse position bypasses this and changes
 * with the event itself. The left mouse button also drives the finger methods, so mouse and touch
 * input end up in the same touch list.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace sh {

Input& Input::Of(Runtime& runtime) {
  Input& input = runtime.Global<Input>();
  // Later calls get the same Input back, so the flag keeps it from joining the frame systems
  // twice.
  if (!input.addedToRuntime_) {
    runtime.AddSystem(input);
    input.addedToRuntime_ = true;
  }
  return input;
}

// Skips fingers already lifted or canceled, which stay listed until sampled. An id reused before
// the next sample therefore gets a fresh Finger beside the old one.
Input::Finger* Input::FindFinger(int fingerId) {
  for (Finger& f : fingers_)
    if (f.id == fingerId && !f.ended && !f.canceled) return &f;
  return nullptr;
}

void Input::FingerDown(int fingerId, glm::vec2 position) {
  if (Finger* f = FindFinger(fingerId)) {  // a repeated down is a move
    f->position = position;
    return;
  }
  fingers_.push_back(Finger{fingerId, position, position, true, false, false});
}

void Input::FingerMove(int fingerId, glm::vec2 position) {
  if (Finger* f = FindFinger(fingerId)) f->position = position;
}

void Input::FingerUp(int fingerId, glm::vec2 position) {
  if (Finger* f = FindFinger(fingerId)) {
    f->position = position;
    f->ended = true;
  }
}

void Input::FingerCancel(int fingerId) {
  if (Finger* f = FindFinger(fingerId)) f->canceled = true;
}

void Input::SetCursorLocked(bool locked) {
  cursorLocked_ = locked;
  desktop_.SetRelativeMode(*this, locked);
}

void Input::KeyEvent(Key key, bool down) {
  if (key == Key::Unknown || key == Key::Count) return;
  desktop_.OnKey(*this, key, down);
  const std::size_t i = Index(key);
  // Edges are taken against heldNow_, so a repeated down is no new press. Down and up within one
  // gap leaves pressed and released true but held false.
  if (down && !heldNow_[i]) pressedSince_[i] = true;
  if (!down && heldNow_[i]) releasedSince_[i] = true;
  heldNow_[i] = down;
}

void Input::TextEvent(std::string_view utf8) { typedSince_ += utf8; }

void Input::MouseMotion(glm::vec2 position, glm::vec2 relative) {
  mouseSeen_ = true;
  mousePosition_ = position;
  mouseDeltaSince_ += relative;
  if (mouseHeldNow_[Index(MouseButton::Left)]) FingerMove(kMouseFingerId, position);
  desktop_.OnMouseMotion(*this, relative);
}

void Input::MouseButtonEvent(MouseButton button, bool down, glm::vec2 position) {
  const std::size_t i = Index(button);
  mouseSeen_ = true;
  mousePosition_ = position;
  if (down && !mouseHeldNow_[i]) mousePressedSince_[i] = true;
  if (!down && mouseHeldNow_[i]) mouseReleasedSince_[i] = true;
  // Kept before the next line overwrites it; a repeated down or up must not touch the finger.
  const bool was = mouseHeldNow_[i];
  mouseHeldNow_[i] = down;
  desktop_.OnMouseButton(*this, button, down);
  if (button != MouseButton::Left || was == down) return;
  // In relative mode the cursor is hidden, so a click points at nothing; a release always lifts.
  if (down && desktop_.MouseActsAsTouch())
    FingerDown(kMouseFingerId, position);
  else if (!down)
    FingerUp(kMouseFingerId, position);
}

void Input::MouseWheel(float delta) { scrollSince_ += delta; }

// Uses the ordinary events so that the releases show up as edges in the next sample. A finger
// lifted by the left button is thus Ended, and the last loop cancels those still down.
void Input::ReleaseAll() {
  for (std::size_t i = 0; i < kKeys; ++i)
    if (heldNow_[i]) KeyEvent(static_cast<Key>(i), false);
  for (std::size_t i = 0; i < kButtons; ++i)
    if (mouseHeldNow_[i]) MouseButtonEvent(static_cast<MouseButton>(i), false, mousePosition_);
  desktop_.ReleaseAll(*this);
  for (Finger& f : fingers_)
    if (!f.ended) f.canceled = true;
}

void Input::SampleInput() {
  held_ = heldNow_;
  pressed_ = pressedSince_;
  released_ = releasedSince_;
  pressedSince_.fill(false);
  releasedSince_.fill(false);
  mouseHeld_ = mouseHeldNow_;
  mousePressed_ = mousePressedSince_;
  mouseReleased_ = mouseReleasedSince_;
  mousePressedSince_.fill(false);
  mouseReleasedSince_.fill(false);
  typed_ = std::move(typedSince_);
  // A moved-from string has unspecified content, so it is emptied before more text is appended.
  typedSince_.clear();
  mouseDelta_ = mouseDeltaSince_;
  mouseDeltaSince_ = glm::vec2(0.f);
  scroll_ = scrollSince_;
  scrollSince_ = 0.f;

  // A finger that went down and up between two samples still shows one Began frame, then Ended.
  touches_.clear();
  // Down at x 100 and dragged to 130 before the sample gives Began at 130 with no delta; reaching
  // 150 by the next sample gives Moved with 20.
  for (Finger& f : fingers_) {
    Touch touch{f.id, f.position, f.position - f.sampledPosition, TouchPhase::Stationary};
    if (f.began) {
      touch.phase = TouchPhase::Began;
      touch.deltaPosition = glm::vec2(0.f);
    } else if (f.canceled) {
      touch.phase = TouchPhase::Canceled;
    } else if (f.ended) {
      touch.phase = TouchPhase::Ended;
    } else if (touch.deltaPosition != glm::vec2(0.f)) {
      touch.phase = TouchPhase::Moved;
    }
    touches_.push_back(touch);
    f.sampledPosition = f.position;
  }
  // Must run before began is cleared: a finger that began and ended in one gap survives this pass
  // to report Ended next time.
  std::erase_if(fingers_, [](const Finger& f) { return !f.began && (f.ended || f.canceled); });
  for (Finger& f : fingers_) f.began = false;
}

}  // namespace sh
