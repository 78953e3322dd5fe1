// SDL's events as the runtime's Input and the host's own keys, from hand-made events (no video).

#include <gtest/gtest.h>

#include "platform/app/sdl_events.h"
#include "platform/core/runtime.h"

namespace sh::app {
namespace {

SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event MouseMove(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

class SdlEvents : public ::testing::Test {
 protected:
  unsigned Feed(const SDL_Event& e) { return feeder_.Feed(e, input_, {800.f, 600.f}, {2.f, 2.f}); }
  void Sample() { input_.SampleInput(); }

  Runtime runtime_{"events"};
  Input& input_ = Input::Of(runtime_);
  SdlEventFeeder feeder_;
};

TEST_F(SdlEvents, KeysReachInputAndTheHostKeysAskForTheirActions) {
  struct Case {
    SDL_Scancode code;
    Key key;
    unsigned request;
  };
  const Case cases[] = {
      {SDL_SCANCODE_W, Key::W, kNoRequest},          {SDL_SCANCODE_LEFT, Key::Left, kNoRequest},
      {SDL_SCANCODE_SPACE, Key::Space, kNoRequest},  {SDL_SCANCODE_0, Key::Num0, kNoRequest},
      {SDL_SCANCODE_7, Key::Num7, kNoRequest},       {SDL_SCANCODE_LSHIFT, Key::LeftShift, kNoRequest},
      {SDL_SCANCODE_F11, Key::F11, kToggleFullscreen}, {SDL_SCANCODE_F3, Key::F3, kToggleFrameOverlay},
      {SDL_SCANCODE_F12, Key::F12, kScreenshot},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Feed(KeyEvent(c.code, true)), c.request) << static_cast<int>(c.key);
    EXPECT_EQ(Feed(KeyEvent(c.code, true, true)), kNoRequest) << "a held key repeating asks for nothing";
    Sample();
    EXPECT_TRUE(input_.GetKeyDown(c.key)) << static_cast<int>(c.key);
    EXPECT_EQ(Feed(KeyEvent(c.code, false)), kNoRequest);
    Sample();
    EXPECT_TRUE(input_.GetKeyUp(c.key));
  }
  EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_KP_5), Key::Unknown);
}

TEST_F(SdlEvents, EscapeAndLosingFocusLetGoOfTheMouse) {
  input_.SetCursorLocked(true);
  Feed(KeyEvent(SDL_SCANCODE_ESCAPE, true));
  EXPECT_FALSE(input_.CursorLocked());

  input_.SetCursorLocked(true);
  Feed(KeyEvent(SDL_SCANCODE_D, true));
  Sample();
  ASSERT_TRUE(input_.GetKey(Key::D));
  Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Sample();
  EXPECT_FALSE(input_.GetKey(Key::D)) << "keys held when the window lost focus are let go";
  EXPECT_FALSE(input_.CursorLocked());
  EXPECT_EQ(Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), kResized);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Feed(quit), kQuit);
}

TEST_F(SdlEvents, TheMouseIsTouchZeroInDrawablePixelsAndMadeUpMouseEventsAreDropped) {
  Feed(MouseMove(100, 50, 3, -2));
  Feed(MouseButton(true, SDL_BUTTON_LEFT, 100, 50));
  Sample();
  EXPECT_EQ(input_.MousePosition(), glm::vec2(200.f, 100.f)) << "two pixels per point";
  EXPECT_EQ(input_.MouseDelta(), glm::vec2(6.f, -4.f));
  ASSERT_EQ(input_.TouchCount(), 1);
  EXPECT_EQ(input_.Touches()[0].fingerId, Input::kMouseFingerId);
  EXPECT_EQ(input_.Touches()[0].phase, TouchPhase::Began);

  // What SDL makes up from a finger comes as the finger itself; its mouse copy changes nothing.
  Feed(MouseMove(300, 300, 200, 250, SDL_TOUCH_MOUSEID));
  Feed(MouseButton(false, SDL_BUTTON_LEFT, 300, 300, SDL_TOUCH_MOUSEID));
  Sample();
  EXPECT_EQ(input_.MousePosition(), glm::vec2(200.f, 100.f));
  EXPECT_EQ(input_.Touches()[0].phase, TouchPhase::Stationary);
  Feed(MouseButton(true, SDL_BUTTON_RIGHT, 100, 50));
  Sample();
  EXPECT_TRUE(input_.GetMouseButtonDown(sh::MouseButton::Right));
}

TEST_F(SdlEvents, FingersGetSmallIdsAndWindowPixels) {
  Feed(MouseButton(true, SDL_BUTTON_LEFT, 10, 10));  // the mouse holds touch 0
  Feed(Finger(SDL_FINGERDOWN, 98765, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 12345, 0.1f, 0.9f));
  Sample();
  ASSERT_EQ(input_.TouchCount(), 3);
  EXPECT_EQ(input_.Touches()[1].fingerId, 1);
  EXPECT_EQ(input_.Touches()[1].position, glm::vec2(400.f, 150.f));
  EXPECT_EQ(input_.Touches()[2].fingerId, 2);
  Feed(Finger(SDL_FINGERMOTION, 98765, 0.6f, 0.25f));
  Feed(Finger(SDL_FINGERUP, 12345, 0.1f, 0.9f));
  Sample();
  EXPECT_EQ(input_.Touches()[1].phase, TouchPhase::Moved);
  EXPECT_NEAR(input_.Touches()[1].deltaPosition.x, 80.f, 1e-3f);
  EXPECT_EQ(input_.Touches()[2].phase, TouchPhase::Ended);
  Feed(Finger(SDL_FINGERDOWN, 555, 0.3f, 0.3f));
  Sample();
  EXPECT_EQ(input_.Touches().back().fingerId, 2) << "a lifted finger's id is free again";
}

TEST_F(SdlEvents, TypedTextArrives) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "Boo!");
  Feed(e);
  Sample();
  EXPECT_EQ(input_.TypedText(), "Boo!");
}

}  // namespace
}  // namespace sh::app
