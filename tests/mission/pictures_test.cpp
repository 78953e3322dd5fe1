// Pictures of the investigation as a player sees it, drawn headless into the build folder
// (investigation-screenshots/) to be looked at: the journal with marks and the camera configuration
// at 1920 x 1080 and on a phone-shaped 2340 x 1080 window, and the HUD in Shadow Hill House aimed at
// a door. Each checks what a player must be able to do there: every control at least 90 px each
// way, every text inside its box.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/house_visit.h"
#include "core/game_classes.h"
#include "ghost/ghost_sync.h"
#include "location/door.h"
#include "mission/game_data_collector.h"
#include "mission/camera_config.h"
#include "mission/dashboard.h"
#include "mission/evidence_slot.h"
#include "mission/ghost_slot.h"
#include "mission/investigation.h"
#include "mission/tasks_manager.h"
#include "platform/app/headless_host.h"
#include "platform/app/host_run.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "player/player_ui.h"

namespace mission_test {
namespace {

// Compared with width and height separately, so a button of 200 x 80 fails on its height although
// its area is ample.
constexpr float kMinTouch = 90.f;

// Puts the path together and leaves the disk alone. SH_BINARY_DIR has to come from the build as a
// macro.
std::filesystem::path PictureFolder() { return std::filesystem::path(SH_BINARY_DIR) / "investigation-screenshots"; }

// The name goes into the trace and into the picture's file name, so it must be fit for a file name
// and differ between screens, or one picture would replace the other.
struct Screen {
  const char* name;
  glm::ivec2 size;
};
// Both are 1080 high and differ in width, about 1.78 to 1 against 2.17 to 1, so the same layout is
// tried at two aspect ratios.
constexpr Screen kScreens[] = {{"1920x1080", {1920, 1080}}, {"2340x1080-phone", {2340, 1080}}};

// Every shown control below `root` is large enough to touch and every shown text fits its box.
void ExpectUsable(sh::Runtime& runtime, const sh::GameObject& root) {
  // Callers take the picture with Shoot first, so the rectangles measured belong to a layout that
  // has already been drawn at the host's size.
  const sh::UiSystem& ui = sh::UiSystem::Of(runtime);
  for (sh::Button* button : root.GetComponentsInChildren<sh::Button>()) {
    // A disabled button cannot be pressed, so its size is not held against the layout.
    if (!button->IsInteractable()) continue;
    const glm::vec2 size = ui.ScreenRectOf(*button->GetComponent<sh::RectTransform>()).Size();
    EXPECT_GE(size.x, kMinTouch) << button->Name();
    EXPECT_GE(size.y, kMinTouch) << button->Name();
  }
  for (sh::Text* text : root.GetComponentsInChildren<sh::Text>()) {
    const sh::UiRect box = ui.ScreenRectOf(*text->GetComponent<sh::RectTransform>());
    // The text is laid out again in a box of the same size moved to the origin, so its extent can
    // be compared with the box's size without regard to where the box stands.
    const sh::TextLayout layout = text->Layout(sh::UiRect{{0, 0}, box.Size()}, 1.f);
    // One pixel of slack absorbs rounding: in a box 200 wide an extent of 201 passes and 201.5
    // fails.
    EXPECT_LE(layout.extent.x, box.Size().x + 1.f) << text->Name() << ": " << text->GetText();
    EXPECT_LE(layout.extent.y, box.Size().y + 1.f) << text->Name() << ": " << text->GetText();
  }
}

// Moves the runtime on by three frames of kFrame and returns whether the picture was written;
// callers assert on it, so a picture that was not saved stops the test.
bool Shoot(sh::app::HeadlessHost& host, const std::string& file) {
  sh::app::HostRun run;
  run.frames = 3;
  run.fixedDelta = kFrame;
  run.screenshot = PictureFolder() / file;
  return host.Run(run).screenshotSaved;
}

TEST(Pictures, TheJournalWithMarks) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    Investigation team(1);
    // Each screen gets an investigation of its own, so marks and evidence from the first size
    // cannot show up in the second picture.
    ASSERT_TRUE(team.Start()) << team.Error();
    sh::Runtime& runtime = team[0].GetRuntime();
    sh::app::HeadlessHost host(runtime, sh::app::HeadlessOptions{screen.size, true});
    // GTEST_SKIP returns from the whole test, so the remaining screen is skipped too.
    if (!host.Drawing()) GTEST_SKIP() << "no headless OpenGL to take pictures with";
    // Fear and evidence are set before the journal opens, so it opens on an investigation already
    // under way.
    team.Sync(0).fearValue = 42;
    team.Collector(0).Collect(EvidenceType::EMFReader);
    team.Collector(0).Collect(EvidenceType::Sign);
    // The cast gives null both when no window opened and when it is of another type; the assertion
    // below catches either.
    auto* journal = dynamic_cast<Dashboard*>(team.Open(0, WindowType::Dashboard));
    ASSERT_NE(journal, nullptr);
    team.Frames(1);
    // The name has to match one of the journal's slots; the click gives the picture its mark.
    team.Click(0, journal->tasksManager->SlotNamed("Crooked Sexton")->unselectButton.Get());
    ASSERT_TRUE(Shoot(host, std::string("journal-") + screen.name + ".png"));
    ExpectUsable(runtime, journal->GetGameObject());
    // The reference page: every ghost type's button and the first type's description.
    team.Click(0, journal->navigationButtons[0].Get());
    ASSERT_TRUE(Shoot(host, std::string("journal-ghost-types-") + screen.name + ".png"));
    ExpectUsable(runtime, journal->GetGameObject());
    const sh::UiRect page = sh::UiSystem::Of(runtime).ScreenRectOf(
        *journal->executivePanels[0]->GetComponent<sh::RectTransform>());
    // ExpectUsable looks at size, not position. On a page from 100 to 900 a button from 850 to 940
    // is tall enough to touch but fails here, which catches a list that has outgrown its page.
    for (sh::Button* button : journal->executivePanels[0]->GetComponentsInChildren<sh::Button>()) {
      const sh::UiRect box = sh::UiSystem::Of(runtime).ScreenRectOf(*button->GetComponent<sh::RectTransform>());
      EXPECT_GE(box.min.y, page.min.y) << button->GetComponentInChildren<sh::Text>()->GetText() << " inside the page";
      EXPECT_LE(box.max.y, page.max.y) << button->GetComponentInChildren<sh::Text>()->GetText() << " inside the page";
    }
    // Warnings are let through; an error logged at any point since the start fails the test with
    // its own text.
    for (const sh::LogMessage& message : team[0].Logged().Messages())
      EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
  }
}

TEST(Pictures, TheCameraConfiguration) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    Investigation team(1);
    ASSERT_TRUE(team.Start()) << team.Error();
    sh::Runtime& runtime = team[0].GetRuntime();
    sh::app::HeadlessHost host(runtime, sh::app::HeadlessOptions{screen.size, true});
    if (!host.Drawing()) GTEST_SKIP() << "no headless OpenGL to take pictures with";
    {
      // The collector is changed with this peer's runtime as the current one; the braces end that
      // scope before the window opens.
      sh::Runtime::Scope scope(runtime);
      team.Collector(0).SetConfigAttempts(1);
    }
    auto* window = dynamic_cast<CameraConfig*>(team.Open(0, WindowType::CameraConfig));
    ASSERT_NE(window, nullptr);
    window->SaveAmplitude(35.f);
    window->SaveFrequency(70.f);
    ASSERT_TRUE(Shoot(host, std::string("camera-config-") + screen.name + ".png"));
    ExpectUsable(runtime, window->GetGameObject());
    // The count of 1 given to the collector before the window opened must have reached its text.
    EXPECT_EQ(window->attemptsText->GetText(), "1/2");
  }
}

// The player prefab in the house, in front of a door with the lights on: the aim names the door.
TEST(Pictures, TheHudInTheHouse) {
  sh::Runtime runtime("hud");
  // Classes and loaders are registered before OpenHouse, because the house's assets are built from
  // them.
  RegisterGameClasses(runtime.Classes());
  sh::AssetStore assets(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
  RegisterGameLoaders(assets);
  sh::SceneManager scenes(runtime, assets);
  sh::app::HouseServices services;
  std::string error;
  ASSERT_TRUE(sh::app::OpenHouse(runtime, scenes, services, error)) << error;
  sh::Runtime::Scope scope(runtime);
  sh::Scene& scene = runtime.ActiveScene();
  sh::app::SetHouseLights(runtime, true);
  // Removed so that the pictures are not taken through it once the player stands in the house.
  if (sh::GameObject* waiting = scene.Find("Waiting Camera")) scene.Destroy(*waiting);

  // A door whose panel a player standing 1.3 m before it sees at eye height.
  glm::vec3 eye{0.f}, target{0.f};
  // Stays null until a door passes the search, which stops at the first one that does.
  Door* aimed = nullptr;
  for (Door* door : scene.FindObjectsOfType<Door>()) {
    const sh::BoxCollider* panel = door->GetComponentInChildren<sh::BoxCollider>();
    if (!panel) continue;
    const sh::Bounds bounds = panel->GetBounds();
    // Level with the eye of a player standing on the door's floor.
    glm::vec3 centre = bounds.center;
    // With a panel from y = 0 to 2.1 the centre lies at 1.05 and is raised to 1.6; measuring from
    // the panel's foot makes this work on upper floors too.
    centre.y = bounds.Min().y + 1.6f;
    const glm::vec3 across = panel->GetTransform().Forward();
    // Both faces are tried, since one may be blocked: for a centre at x = 4 and a panel facing
    // along x, the eye stands at 5.3, then at 2.7.
    for (float side : {1.f, -1.f}) {
      const glm::vec3 from = centre + across * (1.3f * side);
      const auto hit = sh::Physics::Of(runtime).Raycast(from, centre - from, 2.f);
      // The first thing hit must belong to this very door; a wall, furniture or another door in
      // between rules the side out.
      if (hit && hit->gameObject && hit->gameObject->GetComponentInParent<Door>() == door) {
        eye = from;
        target = centre;
        aimed = door;
        break;
      }
    }
    if (aimed) break;
  }
  ASSERT_NE(aimed, nullptr) << "a door to stand before";

  sh::GameObject* player = assets.Instantiate("Prefabs/Player", nullptr, &scene);
  ASSERT_NE(player, nullptr);
  sh::Transform* head = player->GetTransform().Find("Head");
  ASSERT_NE(head, nullptr);
  const glm::vec3 look = target - eye;
  const sh::Transform* lens = player->GetTransform().Find("Head/Camera");
  // The lens may hang below the head, so both local heights count: a head at 1.5 and a lens at 0.1
  // put the eye at 1.6. Taking that sum off the eye's position gives where the player's origin
  // goes.
  const float eyeHeight = head->LocalPosition().y + (lens ? lens->LocalPosition().y : 0.f);
  player->GetTransform().SetPosition(eye - glm::vec3(0.f, eyeHeight, 0.f));
  // Turning about the vertical is enough, as eye and target share one height before an upright
  // door. A look along +z gives 0 degrees, along +x 90.
  player->GetTransform().SetEulerAngles({0.f, glm::degrees(std::atan2(look.x, look.z)), 0.f});
  PlayerUI* hud = player->GetComponentInChildren<PlayerUI>();
  ASSERT_NE(hud, nullptr);
  hud->Init();
  // House, player and HUD serve both sizes; the host alone is made anew for each.
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    sh::app::HeadlessHost host(runtime, sh::app::HeadlessOptions{screen.size, true});
    if (!host.Drawing()) GTEST_SKIP() << "no headless OpenGL to take pictures with";
    ASSERT_TRUE(Shoot(host, std::string("hud-in-the-house-") + screen.name + ".png"));
    // The door was found by search, so its own name is the expected text; the next check rules out
    // that the two agree by both being empty.
    EXPECT_EQ(hud->objectNameText->GetText(), aimed->objectName());
    EXPECT_FALSE(hud->objectNameText->GetText().empty());
    EXPECT_TRUE(hud->cursor->ActiveSelf());
    EXPECT_TRUE(hud->actionButton->GetGameObject().ActiveSelf());
    ExpectUsable(runtime, hud->GetGameObject());
  }
}

}  // namespace
}  // namespace mission_test
