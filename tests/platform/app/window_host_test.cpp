// The window host on a real (virtual) display: run under xvfb-run by CTest; skipped without one.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/app/window_host.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/temp_folder.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace sh::app {
namespace {

// Pushes SDL events at chosen frames, as a player pressing keys would.
class KeyPresser : public Behaviour {
  SH_CLASS_INLINE(KeyPresser, Behaviour)
  std::vector<std::pair<int, SDL_Scancode>> presses;
  int frame = 0;
  bool sawKeyW = false;

 protected:
  void Update() override {
    ++frame;
    if (Input::Of(GetRuntime()).GetKeyDown(Key::W)) sawKeyW = true;
    for (const auto& [at, code] : presses)
      if (at == frame)
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
          SDL_Event e{};
          e.type = type;
          e.key.keysym.scancode = code;
          SDL_PushEvent(&e);
        }
  }
};

TEST(WindowHost, RunsFramesFeedsInputAndAnswersTheDesktopKeys) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display (CTest runs this under xvfb-run)";
  test::TempFolder data;
  Runtime runtime("window");
  GameObject& eye = runtime.ActiveScene().CreateGameObject("Eye");
  eye.AddComponent<Camera>().backgroundColor = {0.6f, 0.1f, 0.1f, 1.f};
  KeyPresser& presser = eye.AddComponent<KeyPresser>();
  presser.presses = {{2, SDL_SCANCODE_W}, {3, SDL_SCANCODE_F3}, {4, SDL_SCANCODE_F12}, {6, SDL_SCANCODE_F11}};

  std::string error;
  std::unique_ptr<WindowHost> host = WindowHost::Create(runtime, WindowOptions{"test", {320, 200}}, error);
  ASSERT_TRUE(host) << error;
  bool toldFullscreen = false;
  host->OnFullscreenToggled([&toldFullscreen](bool on) { toldFullscreen = on; });
  EXPECT_FALSE(RenderSystem::Of(runtime).GetRenderer().IsNull());
  EXPECT_EQ(Input::Of(runtime).WindowSize(), glm::vec2(host->DrawableSize()));

  HostRun run;
  run.frames = 10;
  run.dataFolder = data.Path();
  run.screenshot = data / "last.png";
  const HostResult result = host->Run(run);
  EXPECT_EQ(result.frames, 10);
  EXPECT_TRUE(result.screenshotSaved);
  EXPECT_TRUE(presser.sawKeyW) << "a key pressed reaches the game's input";
  EXPECT_TRUE(host->FrameOverlayVisible()) << "F3";
  EXPECT_TRUE(std::filesystem::exists(data / "Screenshots/shadowhill-0001.png")) << "F12";
  EXPECT_TRUE(host->Fullscreen()) << "F11";
  EXPECT_TRUE(toldFullscreen) << "F11 tells the game the mode the player chose";
  EXPECT_EQ(RenderSystem::Of(runtime).ScreenSize(), host->DrawableSize()) << "the screen follows the window";

  // The mouse is captured only while the game asks for it.
  Input::Of(runtime).SetCursorLocked(true);
  run.frames = 1;
  run.screenshot.clear();
  host->Run(run);
  EXPECT_TRUE(SDL_GetRelativeMouseMode());
  Input::Of(runtime).SetCursorLocked(false);
  host->Run(run);
  EXPECT_FALSE(SDL_GetRelativeMouseMode());

  host.reset();
  EXPECT_TRUE(RenderSystem::Of(runtime).GetRenderer().IsNull()) << "the runtime is handed back with the null renderer";
}

}  // namespace
}  // namespace sh::app
