// The shipped sample window drawn by the OpenGL renderer over a dark frame: its title and button
// labels show as light letters on the dark panel, and its buttons stand out from the panel.
#include <gtest/gtest.h>

#include "core/game_classes.h"
#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace sh::test {
namespace {

class WindowRender : public HeadlessRender {};

// The share of pixels in `r` lighter than `threshold` (0..255 luminance).
float LightShare(const Image& image, const UiRect& r, float threshold) {
  int light = 0, all = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      light += (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) > threshold;
      ++all;
    }
  return all ? static_cast<float>(light) / all : 0.f;
}

TEST_F(WindowRender, SampleWindowShowsLegibleTextAndVisibleButtons) {
  Runtime& runtime = GetRuntime();
  RegisterGameClasses(runtime.Classes());
  AssetStore store(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
  RegisterGameLoaders(store);
  const glm::vec2 window(1280, 720);
  Render().SetScreenSize(window);
  Input::Of(runtime).SetWindowSize(window);
  UiSystem::Of(runtime).SetDefaultFont(nullptr);

  Scene& scene = GetScene();
  AddCamera(scene, {0, 1.6f, -4}, {0, 1.6f, 0}, "Camera");
  GameObject& root = scene.CreateGameObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  GameObject* sample = store.Instantiate("Windows/SampleWindow", &root.GetTransform());
  ASSERT_NE(sample, nullptr);
  runtime.Frame(1.f / 60.f);
  const Image frame = Frame();
  Keep(frame, "sample_window");

  auto rectOf = [&](std::string_view path) {
    Transform* t = sample->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return UiSystem::Of(runtime).ScreenRectOf(*t->GetGameObject().GetComponent<RectTransform>());
  };
  const UiRect title = rectOf("Panel/Title");
  const UiRect confirm = rectOf("Panel/Buttons/ConfirmButton");
  const UiRect panel = rectOf("Panel");
  // Letters: a few percent of the title's box is light, the rest is the dark panel.
  const float titleInk = LightShare(frame, title, 170.f);
  EXPECT_GT(titleInk, 0.03f);
  EXPECT_LT(titleInk, 0.6f);
  EXPECT_GT(LightShare(frame, confirm, 170.f), 0.02f) << "the Confirm label";
  // A button is lighter than the panel around it, so it reads as a control.
  const Region confirmRegion{static_cast<int>(confirm.min.x) + 4, static_cast<int>(confirm.min.y) + 4, 12,
                             static_cast<int>(confirm.Size().y) - 8};
  const Region panelRegion{static_cast<int>(panel.min.x) + 24, static_cast<int>(panel.max.y) - 20, 40, 8};
  EXPECT_GT(MeanLuminance(frame, confirmRegion), MeanLuminance(frame, panelRegion) + 10.f);
}

}  // namespace
}  // namespace sh::test
