#pragma once
// A player's hands, scripted frame by frame: tests and bots press, drag, release, type and hold keys
// through it. Actions go on a timeline counted in frames; each frame's actions reach the runtime's
// Input just before that frame samples it, exactly as a window host's events would.
//
//   InputScript script(runtime);
//   script.Press(1, {100, 500}).Wait().Drag(1, {300, 500}, 4).Release(1).PressKey(Key::F);
//   runtime.Run(8, 1 / 60.f);

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/frame_system.h"
#include "platform/input/input.h"

namespace sh {

class Runtime;

class InputScript : public FrameSystem {
 public:
  // Adds itself to the runtime's frame systems; the first action lands in the next frame.
  explicit InputScript(Runtime& runtime);
  ~InputScript() override;
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  // Moves the timeline on: what follows happens `frames` frames later.
  InputScript& Wait(int frames = 1);

  // Touches (positions in window pixels, y down).
  InputScript& Press(int finger, glm::vec2 at);
  InputScript& MoveTo(int finger, glm::vec2 to);
  // Moves in equal steps, one a frame, arriving at `to` after `frames` frames (the timeline moves on
  // with it).
  InputScript& Drag(int finger, glm::vec2 to, int frames);
  // Lifts the finger where it last was.
  InputScript& Release(int finger);
  InputScript& Cancel(int finger);
  // Down in one frame, up in the next.
  InputScript& Tap(int finger, glm::vec2 at);

  // Keys and text.
  InputScript& KeyDown(Key key);
  InputScript& KeyUp(Key key);
  // Down in one frame, up in the next: GetKeyDown holds in exactly one frame.
  InputScript& PressKey(Key key);
  // Held for `frames` frames.
  InputScript& HoldKey(Key key, int frames);
  InputScript& Type(std::string utf8);

  // The mouse (its left button is touch 0).
  InputScript& MouseMoveTo(glm::vec2 to);
  // Relative motion only, as in relative mouse mode.
  InputScript& MouseLook(glm::vec2 delta);
  InputScript& MouseButtonDown(MouseButton button);
  InputScript& MouseButtonUp(MouseButton button);
  InputScript& Click(glm::vec2 at);

  // Anything else a host could feed, at this point of the timeline.
  InputScript& Do(std::function<void(Input&)> action);

  // Every action has been fed.
  bool Done() const { return next_ == actions_.size(); }
  // Frames fed so far.
  int FramesFed() const { return frame_; }

  void DeliverMessages() override;

 private:
  struct Action {
    int frame = 0;
    std::function<void(Input&)> feed;
  };
  InputScript& At(std::function<void(Input&)> feed);
  int Now() const;

  Runtime& runtime_;
  Input& input_;
  std::vector<Action> actions_;  // in timeline order
  std::size_t next_ = 0;
  int frame_ = 0;
  int cursor_ = 0;
  std::map<int, glm::vec2> fingers_;  // where each finger is on the timeline
  glm::vec2 mouse_{0.f};
};

}  // namespace sh
