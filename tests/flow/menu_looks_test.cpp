// The menus as players see them, drawn headless on a 1920 x 1080 screen and on a phone-shaped one
// (2400 x 1080) into the build folder (flow-menus/<case>.png, to be looked at): nothing logs an
// error, the 3D set behind the UI is lit, every control is at least 90 px square (the canvas is the
// 1920 x 1080 reference on both screens), and every text lies on the screen and fits its box.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "flow/character_selection.h"
#include "flow/lobby_steps.h"
#include "flow/multiplayer_hub.h"
#include "flow/settings_window.h"
#include "flow/start_screen_initer.h"
#include "platform/app/headless_host.h"
#include "platform/app/host_run.h"
#include "platform/media/png_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace flow_test {
namespace {

constexpr float kMinTouch = 90.f;

// One drawn case. The name serves both as the picture's file name and as the gtest parameter name,
// so it must be unique and hold only letters, digits and underscores.
struct Look {
  std::string name;
  glm::ivec2 screen;
  int peers;
  // Brings peer 0 to what is drawn.
  std::function<void(FlowLobby&)> reach;
};

void ToStartScreen(FlowLobby& lobby) { EnterStartScreen(lobby, 0, 1); }

// Returns void because the ASSERT macros need it; they leave this function when a step fails.
void ToSettings(FlowLobby& lobby) {
  StartScreenIniter* start = EnterStartScreen(lobby, 0);
  ASSERT_NE(start, nullptr);
  lobby[0].Tap(*start->settingsButton);
  lobby.Frames(4);
  ASSERT_NE(lobby[0].Find<SettingsWindow>(), nullptr);
}

// Starts the device directly and stops at character selection, instead of going on to the start
// screen as the other steps do.
void ToCharacterCreation(FlowLobby& lobby) {
  lobby[0].Device().Start();
  lobby.RunUntil([&] { return lobby[0].Find<CharacterSelection>() != nullptr; }, 30);
  ASSERT_NE(lobby[0].Find<CharacterSelection>(), nullptr);
  lobby[0].Tap(*lobby[0].Find<CharacterSelection>()->rigth);
  // Gives the change set off by the tap time to play out before the picture is taken.
  lobby.Frames(90);
}

void ToTeams(FlowLobby& lobby) {
  EnterStartScreen(lobby, 0);
  ASSERT_NE(OpenTeams(lobby, 0), nullptr);
}

// An empty result from MakeTeam counts as failure.
void ToHub(FlowLobby& lobby) { ASSERT_FALSE(MakeTeam(lobby).empty()); }

class MenuLooks : public ::testing::TestWithParam<Look> {};

TEST_P(MenuLooks, DrawnLitTouchableAndTidy) {
  const Look& look = GetParam();
  FlowLobby lobby(look.peers);
  look.reach(lobby);
  FlowGame& game = lobby[0];
  // Created after the menu has been reached, so the steps above run without it. It then runs peer
  // 0 at the screen size of this case, and the rectangles measured below follow from that size.
  sh::app::HeadlessHost host(game.Runtime(), sh::app::HeadlessOptions{look.screen, true});
  sh::app::HostRun run;
  run.frames = 3;
  run.screenshot = std::filesystem::path("flow-menus") / (look.name + ".png");
  host.Run(run);

  EXPECT_EQ(game.Errors(), std::vector<std::string>{});
  // Where the host can't draw there is no picture to decode; the size and text checks below still
  // run.
  if (host.Drawing()) {
    std::string error;
    std::ifstream file(run.screenshot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<sh::Image> picture = sh::DecodePng(bytes, &error);
    ASSERT_TRUE(picture) << error;
    double sum = 0.0;
    // Steps through four bytes per pixel and adds red and green, leaving out blue and alpha.
    for (std::size_t i = 0; i < picture->rgba.size(); i += 4) sum += picture->rgba[i] + picture->rgba[i + 1];
    // Divides by the number of pixels and then by the two channels. An even picture of red 10,
    // green 8, blue 200 averages 9 and passes; red 6 and green 8 average 7 and fail, however
    // strong the blue.
    EXPECT_GT(sum / static_cast<double>(picture->rgba.size() / 4) / 2.0, 8.0) << "the picture is nearly black";
  }
  const sh::UiSystem& ui = sh::UiSystem::Of(game.Runtime());
  const sh::UiRect screen{{0, 0}, glm::vec2(look.screen)};
  for (sh::Selectable* control : game.Scene().FindObjectsOfType<sh::Selectable>()) {
    SCOPED_TRACE(control->Name());
    // Measured on the screen after layout, so a control that is squeezed or scaled down is judged
    // by the size it really gets.
    const glm::vec2 size = ui.ScreenRectOf(*control->GetComponent<sh::RectTransform>()).Size();
    EXPECT_GE(size.x, kMinTouch);
    EXPECT_GE(size.y, kMinTouch);
  }
  for (sh::Text* text : game.Scene().FindObjectsOfType<sh::Text>()) {
    SCOPED_TRACE(text->Name() + ": " + text->GetText());
    const sh::UiRect box = ui.ScreenRectOf(*text->GetComponent<sh::RectTransform>());
    EXPECT_GE(box.min.x, screen.min.x);
    EXPECT_LE(box.max.x, screen.max.x);
    EXPECT_GE(box.min.y, screen.min.y);
    EXPECT_LE(box.max.y, screen.max.y);
    // Lays the text out again in a box of the same size moved to the origin, since only the extent
    // matters here; the position was checked just above.
    const sh::TextLayout layout = text->Layout(sh::UiRect{{0, 0}, box.Size()}, 1.f);
    // One pixel of slack absorbs rounding: in a box 300 wide, text of 301 passes and 301.5 fails.
    EXPECT_LE(layout.extent.x, box.Size().x + 1.f) << "wider than its box";
    EXPECT_LE(layout.extent.y, box.Size().y + 1.f) << "taller than its box";
  }
}

// Each menu appears once per screen shape. The function at the end names the tests after their
// case, as in Shipped/MenuLooks.DrawnLitTouchableAndTidy/HubPhone. The hub needs four peers
// because its menu is reached by making a team.
INSTANTIATE_TEST_SUITE_P(
    Shipped, MenuLooks,
    ::testing::Values(Look{"StartScreen", {1920, 1080}, 1, ToStartScreen},
                      Look{"StartScreenPhone", {2400, 1080}, 1, ToStartScreen},
                      Look{"Settings", {1920, 1080}, 1, ToSettings},
                      Look{"SettingsPhone", {2400, 1080}, 1, ToSettings},
                      Look{"CharacterCreation", {1920, 1080}, 1, ToCharacterCreation},
                      Look{"CharacterCreationPhone", {2400, 1080}, 1, ToCharacterCreation},
                      Look{"Teams", {1920, 1080}, 1, ToTeams}, Look{"TeamsPhone", {2400, 1080}, 1, ToTeams},
                      Look{"Hub", {1920, 1080}, 4, ToHub}, Look{"HubPhone", {2400, 1080}, 4, ToHub}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace flow_test
