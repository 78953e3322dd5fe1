/*
 * Records input as a list of closures stamped with frame numbers and plays them into Input as
 * frames pass. The chained methods only append to the list or advance cursor_, while
 * DeliverMessages runs what is due and advances frame_. Finger and mouse positions are tracked as
 * the script is written, so a drag or release can be worked out before anything has been fed.
 */
#include "platform/input/input_script.h"

#include "platform/core/runtime.h"

namespace sh {

InputScript::InputScript(Runtime& runtime) : runtime_(runtime), input_(Input::Of(runtime)) {
  runtime_.AddSystem(*this);
}

// The runtime must outlive the script, since it is used here to take the script off its systems.
InputScript::~InputScript() { runtime_.RemoveSystem(*this); }

// The later of the timeline and the next frame to feed, so actions added after the script has run
// dry are not dated in the past.
int InputScript::Now() const { return cursor_ > frame_ ? cursor_ : frame_; }

// cursor_ never moves back, which keeps actions_ sorted by frame as DeliverMessages expects.
InputScript& InputScript::At(std::function<void(Input&)> feed) {
  cursor_ = Now();
  actions_.push_back({cursor_, std::move(feed)});
  return *this;
}

InputScript& InputScript::Wait(int frames) {
  cursor_ = Now() + (frames > 0 ? frames : 0);
  return *this;
}

InputScript& InputScript::Press(int finger, glm::vec2 at) {
  fingers_[finger] = at;
  return At([finger, at](Input& in) { in.FingerDown(finger, at); });
}

InputScript& InputScript::MoveTo(int finger, glm::vec2 to) {
  fingers_[finger] = to;
  return At([finger, to](Input& in) { in.FingerMove(finger, to); });
}

InputScript& InputScript::Drag(int finger, glm::vec2 to, int frames) {
  // Copied before the loop because MoveTo overwrites the stored position. A finger with no known
  // position gets every step at `to`.
  const glm::vec2 from = fingers_.count(finger) ? fingers_[finger] : to;
  const int steps = frames > 0 ? frames : 1;
  for (int i = 1; i <= steps; ++i) {
    Wait();
    // From x 100 to 300 in 4 frames this gives 150, 200, 250 and 300, the first one frame after
    // the preceding action.
    MoveTo(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  }
  return *this;
}

InputScript& InputScript::Release(int finger) {
  const glm::vec2 at = fingers_.count(finger) ? fingers_[finger] : glm::vec2(0.f);
  fingers_.erase(finger);
  return At([finger, at](Input& in) { in.FingerUp(finger, at); });
}

InputScript& InputScript::Cancel(int finger) {
  fingers_.erase(finger);
  return At([finger](Input& in) { in.FingerCancel(finger); });
}

InputScript& InputScript::Tap(int finger, glm::vec2 at) { return Press(finger, at).Wait().Release(finger); }

InputScript& InputScript::KeyDown(Key key) {
  return At([key](Input& in) { in.KeyEvent(key, true); });
}

InputScript& InputScript::KeyUp(Key key) {
  return At([key](Input& in) { in.KeyEvent(key, false); });
}

InputScript& InputScript::PressKey(Key key) { return KeyDown(key).Wait().KeyUp(key); }

// With 3 frames from frame 0, the key goes down in 0 and up in 3, so it is held in 0, 1 and 2.
// With 0 frames both edges land in one sample and GetKey stays false.
InputScript& InputScript::HoldKey(Key key, int frames) { return KeyDown(key).Wait(frames).KeyUp(key); }

InputScript& InputScript::Type(std::string utf8) {
  return At([text = std::move(utf8)](Input& in) { in.TextEvent(text); });
}

InputScript& InputScript::MouseMoveTo(glm::vec2 to) {
  // Measured from the script's own last position, which starts at zero and is not changed by
  // MouseLook.
  const glm::vec2 delta = to - mouse_;
  mouse_ = to;
  return At([to, delta](Input& in) { in.MouseMotion(to, delta); });
}

InputScript& InputScript::MouseLook(glm::vec2 delta) {
  // The position is read when the action is fed, so it includes moves fed earlier in the same
  // frame.
  return At([delta](Input& in) { in.MouseMotion(in.MousePosition(), delta); });
}

InputScript& InputScript::MouseButtonDown(MouseButton button) {
  return At([button](Input& in) { in.MouseButtonEvent(button, true, in.MousePosition()); });
}

InputScript& InputScript::MouseButtonUp(MouseButton button) {
  return At([button](Input& in) { in.MouseButtonEvent(button, false, in.MousePosition()); });
}

InputScript& InputScript::Click(glm::vec2 at) {
  return MouseMoveTo(at).MouseButtonDown(MouseButton::Left).Wait().MouseButtonUp(MouseButton::Left);
}

InputScript& InputScript::Do(std::function<void(Input&)> action) { return At(std::move(action)); }

void InputScript::DeliverMessages() {
  // Actions added by a running action for this same frame are also fed before the loop ends.
  // Moving the closure out matters because such an addition can reallocate actions_.
  while (next_ < actions_.size() && actions_[next_].frame <= frame_) {
    // A fed action may add more (a bot reacting); take this one out first.
    std::function<void(Input&)> feed = std::move(actions_[next_].feed);
    ++next_;
    feed(input_);
  }
  ++frame_;
}

}  // namespace sh
