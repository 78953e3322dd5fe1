// Touch phases, keys and text as frames see them, fed by a scripted player; the desktop mapping of
// keys and mouse onto the joystick value and look drags.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"

namespace sh {
namespace {

// Input comes in either through a script that plays its queued actions as frames go by or through
// direct event calls, and the tests read back what each frame shows. Events are given before
// runtime.Frame and checked after it, because the frame is what turns them into phases and key
// states. The first tests cover touches, keys and text; the desktop ones cover how held keys
// become a joystick value and how mouse motion becomes an artificial finger that looks around.
// Scripts count in frames, so no expected value depends on the frame length.
constexpr float kFrame = 1.f / 60.f;

// Returns a copy, so the result stays valid after the next frame. An empty result means the finger
// is not listed at all, not even as ended.
std::optional<Touch> TouchOf(const Input& input, int finger) {
  for (const Touch& t : input.Touches())
    if (t.fingerId == finger) return t;
  return std::nullopt;
}

const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

TEST(Input, TouchPhasesFollowAScriptedSequence) {
  Runtime runtime;
  Input& input = Input::Of(runtime);
  InputScript script(runtime);
  script.Press(1, {100, 200}).Wait(2).Drag(1, {160, 200}, 3).Wait().Release(1);
  script.Wait(1).Press(2, {50, 50}).Wait().Cancel(2);

  struct Expected {
    const char* phase;  // nullptr: no touch
    glm::vec2 position;
    glm::vec2 delta;
  };
  // Drag spreads 60 pixels over 3 frames, hence 20 per frame at 120, 140 and 160. The release
  // keeps the last position with a zero delta, and the touch stays listed for that one frame
  // before it disappears.
  const Expected frames[] = {
      {"Began", {100, 200}, {0, 0}},      {"Stationary", {100, 200}, {0, 0}},
      {"Stationary", {100, 200}, {0, 0}}, {"Moved", {120, 200}, {20, 0}},
      {"Moved", {140, 200}, {20, 0}},     {"Moved", {160, 200}, {20, 0}},
      {"Ended", {160, 200}, {0, 0}},      {nullptr, {}, {}},
  };
  for (int i = 0; i < 8; ++i) {
    runtime.Frame(kFrame);
    SCOPED_TRACE("frame " + std::to_string(i));
    std::optional<Touch> t = TouchOf(input, 1);
    if (!frames[i].phase) {
      EXPECT_FALSE(t.has_value());
      continue;
    }
    ASSERT_TRUE(t.has_value());
    EXPECT_STREQ(PhaseName(t->phase), frames[i].phase);
    EXPECT_EQ(t->position, frames[i].position);
    EXPECT_EQ(t->deltaPosition, frames[i].delta);
  }
  // Finger 2 went down in frame 7 (seen above as "no touch 1") and is cancelled in frame 8.
  ASSERT_TRUE(TouchOf(input, 2).has_value());
  EXPECT_EQ(TouchOf(input, 2)->phase, TouchPhase::Began);
  runtime.Frame(kFrame);
  ASSERT_TRUE(TouchOf(input, 2).has_value());
  EXPECT_EQ(TouchOf(input, 2)->phase, TouchPhase::Canceled);
  runtime.Frame(kFrame);
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_TRUE(script.Done());
}

TEST(Input, ATapBetweenTwoFramesStillBeginsAndEnds) {
  Runtime runtime;
  Input& input = Input::Of(runtime);
  InputScript script(runtime);
  // The release is held back until the next frame. If both were applied at once, code that polls
  // once per frame would miss the tap or see an end without a beginning.
  script.Press(3, {10, 10}).Release(3);  // both in one frame
  runtime.Frame(kFrame);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  runtime.Frame(kFrame);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  runtime.Frame(kFrame);
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, KeysArePressedAndReleasedOnlyInTheirFrame) {
  Runtime runtime;
  Input& input = Input::Of(runtime);
  InputScript script(runtime);
  // PressKey and HoldKey take up frames, so what follows them starts later; KeyDown, KeyUp and
  // Type take none and all land in frame 4 beside W's release.
  script.PressKey(Key::F).HoldKey(Key::W, 3).KeyDown(Key::Q).KeyUp(Key::Q).Type("ab");
  struct Expected {
    Key key;
    bool down, held, up;
  };
  // Frame by frame: F pressed at 0 and released at 1; W down at 1, held through 3, up at 4; Q down
  // and up between two samples at 4, with the text.
  const std::vector<std::vector<Expected>> frames = {
      {{Key::F, true, true, false}, {Key::W, false, false, false}},
      {{Key::F, false, false, true}, {Key::W, true, true, false}},
      {{Key::W, false, true, false}},
      {{Key::W, false, true, false}},
      {{Key::W, false, false, true}, {Key::Q, true, false, true}},
      {{Key::W, false, false, false}, {Key::Q, false, false, false}, {Key::F, false, false, false}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    runtime.Frame(kFrame);
    for (const Expected& e : frames[i]) {
      SCOPED_TRACE("frame " + std::to_string(i) + " key " + std::to_string(static_cast<int>(e.key)));
      EXPECT_EQ(input.GetKeyDown(e.key), e.down);
      EXPECT_EQ(input.GetKey(e.key), e.held);
      EXPECT_EQ(input.GetKeyUp(e.key), e.up);
    }
    EXPECT_EQ(input.TypedText(), i == 4 ? "ab" : "") << "frame " << i;
  }
}

TEST(DesktopControls, WasdAndArrowsGiveTheJoystickValue) {
  struct Case {
    std::vector<Key> held;
    glm::vec2 axis;
  };
  // Diagonals are scaled to length 1: W and D give (1, 1), whose length is about 1.414, so each
  // part becomes about 0.707. Opposite keys cancel to zero, which has no direction to scale, and W
  // together with Up still gives 1, not 2.
  const float d = 1.f / std::sqrt(2.f);
  const Case cases[] = {
      {{}, {0, 0}},
      {{Key::W}, {0, 1}},
      {{Key::S}, {0, -1}},
      {{Key::A}, {-1, 0}},
      {{Key::D}, {1, 0}},
      {{Key::Up}, {0, 1}},
      {{Key::Left}, {-1, 0}},
      {{Key::W, Key::D}, {d, d}},
      {{Key::Down, Key::A}, {-d, -d}},
      {{Key::A, Key::D}, {0, 0}},
      {{Key::W, Key::Up}, {0, 1}},
  };
  for (const Case& c : cases) {
    // A new runtime for each case keeps the keys held in one from leaking into the next.
    Runtime runtime;
    Input& input = Input::Of(runtime);
    for (Key k : c.held) input.KeyEvent(k, true);
    runtime.Frame(kFrame);
    SCOPED_TRACE("keys held: " + std::to_string(c.held.size()));
    EXPECT_NEAR(input.MoveAxis().x, c.axis.x, 1e-6f);
    EXPECT_NEAR(input.MoveAxis().y, c.axis.y, 1e-6f);
  }
  Runtime runtime;
  Input& input = Input::Of(runtime);
  input.Desktop().SetEnabled(false);
  input.KeyEvent(Key::W, true);
  runtime.Frame(kFrame);
  EXPECT_EQ(input.MoveAxis(), glm::vec2(0.f)) << "the mapping can be switched off";
}

TEST(DesktopControls, RightButtonDragsLookOnTheRightHalfAndCapturesOnlyWhileHeld) {
  Runtime runtime;
  Input& input = Input::Of(runtime);
  input.SetWindowSize({1280, 720});
  InputScript script(runtime);
  script.MouseMoveTo({200, 300}).MouseButtonDown(MouseButton::Right).Wait().MouseLook({15, -4}).Wait();
  script.MouseButtonUp(MouseButton::Right);
  const int look = DesktopControls::kLookFingerId;

  runtime.Frame(kFrame);
  ASSERT_TRUE(TouchOf(input, look).has_value());
  EXPECT_EQ(TouchOf(input, look)->phase, TouchPhase::Began);
  // The pointer was moved to (200, 300), in the left half, but the look touch does not start
  // there: the right half runs from 640 to 1280, which puts its middle at x = 960.
  EXPECT_EQ(TouchOf(input, look)->position, glm::vec2(960, 360)) << "starts in the middle of the right half";
  EXPECT_FALSE(TouchOf(input, Input::kMouseFingerId).has_value()) << "the right button is no touch";
  EXPECT_TRUE(input.CursorLocked());

  runtime.Frame(kFrame);
  ASSERT_TRUE(TouchOf(input, look).has_value());
  EXPECT_EQ(TouchOf(input, look)->phase, TouchPhase::Moved);
  EXPECT_EQ(TouchOf(input, look)->deltaPosition, glm::vec2(15, -4));

  runtime.Frame(kFrame);
  ASSERT_TRUE(TouchOf(input, look).has_value());
  EXPECT_EQ(TouchOf(input, look)->phase, TouchPhase::Ended);
  EXPECT_FALSE(input.CursorLocked()) << "captured only while looking";

  // Motion without the button is no look.
  script.MouseLook({30, 0});
  runtime.Frame(kFrame);
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(DesktopControls, RelativeModeLooksWithEveryMotionUntilEscape) {
  Runtime runtime;
  Input& input = Input::Of(runtime);
  input.SetWindowSize({1920, 1080});
  const int look = DesktopControls::kLookFingerId;
  input.SetCursorLocked(true);  // the game confines the cursor
  EXPECT_TRUE(input.CursorLocked());
  InputScript script(runtime);
  // One action per frame: motion, left button down, button up, Escape. The two frames run back to
  // back below step over the button's release to reach Escape.
  script.MouseLook({-10, 0}).Wait().MouseButtonDown(MouseButton::Left).Wait().MouseButtonUp(MouseButton::Left);
  script.Wait().PressKey(Key::Escape);

  runtime.Frame(kFrame);  // began and moved between two samples: one Began frame at the moved place
  ASSERT_TRUE(TouchOf(input, look).has_value());
  EXPECT_EQ(TouchOf(input, look)->phase, TouchPhase::Began);
  // The touch starts at (1440, 540), the middle of the right half, and the motion of -10 is
  // already in its position.
  EXPECT_EQ(TouchOf(input, look)->position, glm::vec2(1430, 540));
  runtime.Frame(kFrame);
  // With the cursor locked, the look touch stays down without any button and rests while the mouse
  // rests.
  EXPECT_EQ(TouchOf(input, look)->phase, TouchPhase::Stationary);
  EXPECT_FALSE(TouchOf(input, Input::kMouseFingerId).has_value()) << "a hidden cursor clicks nothing";
  runtime.Frame(kFrame);
  runtime.Frame(kFrame);
  EXPECT_TRUE(input.GetKeyDown(Key::Escape)) << "the game still sees Escape";
  ASSERT_TRUE(TouchOf(input, look).has_value());
  EXPECT_EQ(TouchOf(input, look)->phase, TouchPhase::Ended);
  EXPECT_FALSE(input.CursorLocked());
  script.MouseLook({5, 5});
  runtime.Frame(kFrame);
  EXPECT_FALSE(TouchOf(input, look).has_value()) << "after Escape the mouse no longer looks";
}

TEST(DesktopControls, ALongLookDragStartsAgainInTheMiddleInsteadOfLeavingItsHalf) {
  Runtime runtime;
  Input& input = Input::Of(runtime);
  input.SetWindowSize({1000, 600});
  const int look = DesktopControls::kLookFingerId;
  input.MouseButtonEvent(MouseButton::Right, true, {0, 0});
  runtime.Frame(kFrame);  // began at (750, 300)
  float turned = 0.f;
  bool restarted = false;
  // From 750, six moves of -40 reach 510 and a seventh would reach 470, past the edge at 500, so
  // twelve are enough to force a restart. They total -480, and the bound of -360 allows for up to
  // three moves not reported as Moved around the restart.
  for (int i = 0; i < 12; ++i) {
    input.MouseMotion({0, 0}, {-40, 0});
    runtime.Frame(kFrame);
    for (const Touch& t : input.Touches()) {
      // The restarted drag keeps the same finger id, so only the phases tell one drag from the
      // next.
      ASSERT_EQ(t.fingerId, look);
      EXPECT_GE(t.position.x, 500.f) << "stays on the right half";
      if (t.phase == TouchPhase::Moved) turned += t.deltaPosition.x;
      if (t.phase == TouchPhase::Began) restarted = true;
    }
  }
  EXPECT_TRUE(restarted);
  EXPECT_LE(turned, -360.f) << "most of the motion still reaches the game as drags";
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
  Runtime runtime;
  Input& input = Input::Of(runtime);
  input.FingerDown(4, {1, 1});
  input.KeyEvent(Key::A, true);
  input.MouseButtonEvent(MouseButton::Left, true, {5, 5});
  // This frame lets the touches begin and the key go down, so the release is tested on input that
  // a frame has already shown.
  runtime.Frame(kFrame);
  ASSERT_EQ(input.TouchCount(), 2);
  input.ReleaseAll();
  runtime.Frame(kFrame);
  EXPECT_FALSE(input.GetKey(Key::A));
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  for (const Touch& t : input.Touches()) EXPECT_NE(t.phase, TouchPhase::Stationary) << t.fingerId;
  // The two kinds of touch finish differently, the finger as Canceled and the mouse as Ended, so
  // code that waits for a touch to finish has to handle both.
  EXPECT_EQ(TouchOf(input, 4)->phase, TouchPhase::Canceled);
  EXPECT_EQ(TouchOf(input, Input::kMouseFingerId)->phase, TouchPhase::Ended);
  runtime.Frame(kFrame);
  EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
}  // namespace sh
