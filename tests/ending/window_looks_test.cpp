// The ending's windows as a player sees them, in a mission of one: the results after a good
// mission, the store with its rows, the gallery with two photographs. Each is drawn headless into
// the build folder (ending-windows/<name>.png) to be looked at; its buttons are large enough to
// touch (90 px on the 1920 x 1080 canvas) and its texts fit their boxes.
#include <gtest/gtest.h>

#include "core/windows_manager.h"
#include "ending/ending_team.h"
#include "ending/store_monitor.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "platform/app/headless_host.h"
#include "platform/app/host_run.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tools/photo_camera.h"

namespace ending_test {
namespace {

// Compared with screen pixels; the host below is as large as the canvas, so one canvas unit is one
// pixel.
constexpr float kMinTouch = 90.f;

// Holds no state: it only carries the window type, and each case builds its own team.
class WindowLooks : public ::testing::TestWithParam<WindowType> {};

TEST_P(WindowLooks, DrawnTouchableAndTidy) {
  const WindowType type = GetParam();
  EndingTeam team(1, "looks");
  ASSERT_TRUE(team.Start()) << team.Error();
  sh::Runtime& runtime = team[0].GetRuntime();
  {
    sh::Runtime::Scope scope(runtime);
    // The mission's outcome is filled in before the window opens, so that there is something to
    // draw: two pieces of evidence, a named ghost and a dead player.
    GameDataCollector& collector = team.Collector(0);
    collector.Collect(EvidenceType::EMFReader);
    collector.Collect(EvidenceType::Sign);
    collector.Collect(std::string("Warden"));
    team.Sync(0).isDead = true;
    std::vector<PhotoCamera::GhostPhoto>& photos = PhotoCamera::photos(runtime);
    for (int i = 0; i < 2; ++i) {
      sh::Image pixels(80, 60);
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
          std::uint8_t* p = pixels.Pixel(x, y);
          // Red rises with x and is shifted by 60 for the second photograph, so the two can be
          // told apart. The largest value is 40 + 79 + 60 = 179, which fits the byte.
          p[0] = static_cast<std::uint8_t>(40 + x + 60 * i);
          p[1] = static_cast<std::uint8_t>(50 + y);
          p[2] = 90;
          p[3] = 255;
        }
      // One photograph has its flag clear and the other has it set, so both kinds are drawn.
      photos.push_back({i == 1, std::make_shared<sh::Texture>(pixels)});
    }
  }
  sh::app::HeadlessHost host(runtime, sh::app::HeadlessOptions{{1920, 1080}, true});
  Window* window = nullptr;
  {
    sh::Runtime::Scope scope(runtime);
    window = team.Windows(0).Open(type);
  }
  // Stops the case here, since everything below reads through the pointer.
  ASSERT_NE(window, nullptr);
  sh::app::HostRun run;
  // The window is laid out during these frames; the rectangles are read only after the run.
  run.frames = 3;
  run.fixedDelta = 1.f / 50.f;
  run.screenshot = std::filesystem::path("ending-windows") / (std::string(NameOf(type)) + ".png");
  EXPECT_TRUE(host.Run(run).screenshotSaved);

  const sh::UiSystem& ui = sh::UiSystem::Of(runtime);
  for (sh::Button* button : window->GetComponentsInChildren<sh::Button>()) {
    SCOPED_TRACE(button->Name());
    const glm::vec2 size = ui.ScreenRectOf(*button->GetComponent<sh::RectTransform>()).Size();
    EXPECT_GE(size.x, kMinTouch);
    EXPECT_GE(size.y, kMinTouch);
  }
  for (sh::Text* text : window->GetComponentsInChildren<sh::Text>()) {
    // An empty text has nothing to measure.
    if (text->GetText().empty()) continue;
    SCOPED_TRACE(text->Name() + ": " + text->GetText());
    const sh::UiRect box = ui.ScreenRectOf(*text->GetComponent<sh::RectTransform>());
    // The box is moved to the origin because only its size matters. The extent may pass it by one
    // pixel, which absorbs rounding.
    const sh::TextLayout layout = text->Layout(sh::UiRect{{0, 0}, box.Size()}, 1.f);
    EXPECT_LE(layout.extent.x, box.Size().x + 1.f) << "wider than its box";
    EXPECT_LE(layout.extent.y, box.Size().y + 1.f) << "taller than its box";
  }
  EXPECT_EQ(team.Errors(), "");
}

// NameOf gives both the case's name and its picture's, so a failure leads straight to the image.
INSTANTIATE_TEST_SUITE_P(Ending, WindowLooks,
                         ::testing::Values(WindowType::MissionResults, WindowType::StoreMonitorWindow, WindowType::Gallery),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
}  // namespace ending_test
