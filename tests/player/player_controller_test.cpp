// The player's controller on a floor: what turns the view and what does not (the joystick's side,
// the pitch limits, a lifted finger, an open window), walking, the desktop's mouse look, the saved
// sensitivity, and the camera shake.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/game_classes.h"
#include "core/game_types.h"
#include "core/windows_manager.h"
#include "persistence/save_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "player/camera_shake.h"
#include "player/player_controller.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The constructor builds the floor and the player but does not start the controller: a test first
// sets poses, window size or managers, then calls Start. Scripted input takes effect only as
// frames run.
class Controller : public ::testing::Test {
 protected:
  Controller() {
    sh::Input::Of(runtime).SetWindowSize({1920.f, 1080.f});
    sh::GameObject& floor = runtime.ActiveScene().CreateGameObject("Floor");
    // A one-unit box scaled to height 1 and centred at -0.5 has its top at y = 0, the height the
    // walking and falling tests expect.
    floor.GetTransform().SetPosition({0.f, -0.5f, 0.f});
    floor.GetTransform().SetLocalScale({40.f, 1.f, 40.f});
    floor.AddComponent<sh::BoxCollider>();
    body = &runtime.ActiveScene().CreateGameObject("Player");
    auto& capsule = body->AddComponent<sh::CharacterController>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    // Half the height, so the capsule's bottom is at the body's origin.
    capsule.SetCenter({0.f, 0.9f, 0.f});
    head = &runtime.ActiveScene().CreateGameObject("Head", &body->GetTransform());
    head->GetTransform().SetLocalPosition({0.f, 1.65f, 0.f});
    controller = &body->AddComponent<PlayerController>();
    controller->head = &head->GetTransform();
    controller->speed = 2.f;
  }

  // May be called again within a test: Init then takes the pose and the sensitivity afresh. A test
  // that wants mouse look must lock the cursor after this call, not before.
  void Start() {
    controller->Init();
    sh::Input::Of(runtime).SetCursorLocked(false);  // no mouse look unless a test asks for it
  }
  void Run(int frames, float dt = kFrame) { runtime.Run(frames, dt); }
  // Until the script has fed everything, and a frame more.
  void RunScript() {
    while (!script.Done()) Run(1);
    Run(1);
  }
  // The game's window manager on a canvas of its own, given to the controller.
  WindowsManager& Windows() {
    // Built on the first call and kept for later ones. The fixture holds the asset store so that
    // it lasts as long as the test.
    if (!windows_) {
      RegisterGameClasses(runtime.Classes());
      assets_ = std::make_unique<sh::AssetStore>(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
      RegisterGameLoaders(*assets_);
      sh::GameObject& ui = runtime.ActiveScene().CreateGameObject("Canvas");
      ui.AddComponent<sh::RectTransform>();
      windows_ = &ui.AddComponent<WindowsManager>();
      windows_->canvas = &ui.AddComponent<sh::Canvas>();
      controller->windowsManager = windows_;
    }
    return *windows_;
  }
  // Xrotation is the turn about the vertical axis, driven by sideways drags, and Yrotation is the
  // tilt of the head.
  float Yaw() const { return controller->Xrotation; }
  float Pitch() const { return controller->Yrotation; }

  // Declared first because script is built from it, and so destroyed last, after the asset store
  // that was also given it.
  sh::Runtime runtime{"player"};
  sh::InputScript script{runtime};
  sh::GameObject* body = nullptr;
  sh::GameObject* head = nullptr;
  PlayerController* controller = nullptr;

 private:
  std::unique_ptr<sh::AssetStore> assets_;
  WindowsManager* windows_ = nullptr;
};

TEST_F(Controller, TouchesLeftOfTheLookLineNeverTurnTheView) {
  Start();
  // 799 here and 801 below bracket the look line in a 1920 wide window. The targets are compared
  // exactly, since a small leak into them might hardly show in the smoothed angle.
  for (const float x : {40.f, 500.f, 799.f}) {
    script.Press(1, {x, 500.f}).Wait().Drag(1, {x, 900.f}, 10).Drag(1, {x - 39.f, 200.f}, 10).Release(1).Wait();
    Run(30);
    EXPECT_EQ(controller->targetXrotation, 0.f) << "x " << x;
    EXPECT_EQ(controller->targetYrotation, 0.f) << "x " << x;
    EXPECT_EQ(Yaw(), 0.f) << "x " << x;
  }
  // Just right of the line, the same drag turns it.
  script.Press(1, {801.f, 500.f}).Wait().Drag(1, {1101.f, 500.f}, 10);
  Run(14);
  // 300 px * 1/60 s * sensitivity 5 makes a target of 25 degrees; the smoothed angle need only
  // have started toward it.
  EXPECT_GT(Yaw(), 1.f);
  EXPECT_GT(body->GetTransform().EulerAngles().y, 1.f) << "the body turns with it";
}

TEST_F(Controller, PitchStaysWithinItsLimitsAndYawDoesNot) {
  Start();
  // Two long strokes down the screen (75 degrees each at sensitivity 5 and 60 frames a second): the
  // head tilts down to the limit and no further.
  const auto strokes = [this](glm::vec2 from, glm::vec2 to, int count) {
    for (int i = 0; i < count; ++i) script.Press(2, from).Wait().Drag(2, to, 3).Wait().Release(2).Wait();
    script.Press(2, from).Wait(40).Release(2).Wait();  // a resting finger lets the smoothing arrive
    RunScript();
  };
  strokes({1500.f, 100.f}, {1500.f, 1000.f}, 2);
  EXPECT_FLOAT_EQ(controller->targetYrotation, PlayerController::kPitchLimit);
  EXPECT_NEAR(Pitch(), PlayerController::kPitchLimit, 0.5f);
  EXPECT_NEAR(head->GetTransform().LocalEulerAngles().x, PlayerController::kPitchLimit, 0.5f) << "looking down";
  // Three strokes make 225 degrees, because the way back runs from one limit to the other.
  strokes({1500.f, 1000.f}, {1500.f, 100.f}, 3);
  EXPECT_FLOAT_EQ(controller->targetYrotation, -PlayerController::kPitchLimit) << "dragging up looks up";
  EXPECT_NEAR(Pitch(), -PlayerController::kPitchLimit, 0.5f);
  // Sideways the body turns on round and round.
  strokes({900.f, 500.f}, {1900.f, 500.f}, 5);
  // 1000 px * 5 / 60 is about 83 degrees a stroke, so five come to about 417.
  EXPECT_GT(controller->targetXrotation, 360.f);
  EXPECT_GT(Yaw(), 360.f);
}

TEST_F(Controller, LiftingTheFingerFreezesTheTurnWhereTheSmoothingWas) {
  Start();
  // The release follows a drag worth 25 degrees done in 3 frames, too quick for the smoothing to
  // catch up.
  script.Press(3, {1000.f, 500.f}).Wait().Drag(3, {1300.f, 500.f}, 3).Release(3);
  Run(5);
  const float frozen = Yaw();
  const float target = controller->targetXrotation;
  ASSERT_GT(target, frozen + 1.f) << "the smoothing is still on its way when the finger lifts";
  Run(60);
  EXPECT_EQ(Yaw(), frozen) << "no finger, no smoothing";
  // The next touch takes the turn up again, without moving.
  script.Press(3, {1000.f, 500.f}).Wait(30);
  Run(30);
  EXPECT_NEAR(Yaw(), target, 0.05f);
  EXPECT_EQ(controller->targetXrotation, target) << "a touch that only lands changes no target";
}

TEST_F(Controller, WalkingStillWorksWithAWindowOpen) {
  // The tutorial's "Hide" prompt is open.
  ASSERT_NE(Windows().Open(WindowType::Hide), nullptr);
  Start();
  // W is held for 1 + 20 + 39 = 60 frames, so at speed 2 the body covers 2 units. The drag runs
  // meanwhile, right of the look line, where it would turn the view if no window were open.
  script.KeyDown(sh::Key::W).Press(4, {1400.f, 500.f}).Wait().Drag(4, {1800.f, 300.f}, 20).Wait(39).KeyUp(sh::Key::W);
  Run(62);
  const glm::vec3 at = body->GetTransform().Position();
  EXPECT_NEAR(at.z, controller->speed * 60 * kFrame, 0.1f) << "a second of walking forward";
  EXPECT_NEAR(at.y, 0.f, 0.05f) << "the constant fall keeps it on the floor";
  EXPECT_EQ(controller->targetXrotation, 0.f) << "but no looking around";
  EXPECT_EQ(Yaw(), 0.f);
}

TEST_F(Controller, TheMouseTurnsByPixelsWhateverTheFrameRate) {
  // The same mouse motion at 30 and at 120 frames a second turns the view by the same angle.
  const auto turn = [this](float dt, int frames) {
    // Init takes its angles from the transforms, so both are zeroed; otherwise the second run
    // would start from where the first one ended.
    head->GetTransform().SetLocalEulerAngles({0.f, 0.f, 0.f});
    body->GetTransform().SetEulerAngles({0.f, 0.f, 0.f});
    Start();
    sh::Input::Of(runtime).SetCursorLocked(true);  // the look finger goes down
    script.Wait();
    // Both runs send (120, -40) in 0.2 s: 6 steps of 20 px across, or 24 steps of 5.
    for (int i = 0; i < frames; ++i) script.MouseLook({120.f / static_cast<float>(frames), -40.f / static_cast<float>(frames)}).Wait();
    Run(frames + 2, dt);
    // Lifts the look finger and runs a frame without it, so the next run begins with a fresh
    // press.
    sh::Input::Of(runtime).SetCursorLocked(false);
    Run(1, dt);
    return glm::vec2(Yaw(), Pitch());
  };
  const glm::vec2 slow = turn(1.f / 30.f, 6);
  const glm::vec2 fast = turn(1.f / 120.f, 24);
  // A finger's drag is scaled by the frame time, but this factor has none in it, which is why both
  // runs share one expected angle.
  const float perPixel = PlayerController::kMouseDegreesPerPixel * PlayerController::kDefaultSensitivity;
  EXPECT_NEAR(slow.x, 120.f * perPixel, 0.01f);
  EXPECT_NEAR(fast.x, 120.f * perPixel, 0.01f);
  EXPECT_NEAR(slow.y, -40.f * perPixel, 0.01f) << "moving the mouse up looks up";
  EXPECT_NEAR(fast.y, -40.f * perPixel, 0.01f);
}

TEST_F(Controller, SensitivityComesFromTheSavedSetting) {
  // Declared outside the inner block so that the folder outlives the store that uses it.
  sh::test::TempFolder folder;
  {
    sh::PrefsStore prefs(runtime, folder.Path());
    SaveManager save(runtime);
    controller->saveManager = &save;
    Start();
    EXPECT_EQ(controller->sensitivity, PlayerController::kDefaultSensitivity) << "nothing saved yet";
    save.SaveSensitivity(9);
    Start();
    EXPECT_EQ(controller->sensitivity, 9);
    // Until a save manager is there, the controller reads the same setting itself.
    controller->saveManager = nullptr;
    prefs.SetInt(SaveManager::sensitivityKey, 7);
    Start();
    EXPECT_EQ(controller->sensitivity, 7);
  }
  // By now both the store and the save manager are gone, so this sets the value without either.
  controller->SetSensitivity(3);
  EXPECT_EQ(controller->sensitivity, 3);
}

TEST_F(Controller, ASensitivityChangedWhileAWindowWasOpenTurnsTheViewOnceItCloses) {
  sh::test::TempFolder folder;
  sh::PrefsStore prefs(runtime, folder.Path());
  SaveManager save(runtime);
  controller->saveManager = &save;
  WindowsManager& windows = Windows();
  Start();
  Window* settings = windows.Open(WindowType::Hide);  // standing in for the settings window
  ASSERT_NE(settings, nullptr);
  Run(2);
  // Saved while the window is open and with no Start after it, so the new value has to reach the
  // controller while the game runs.
  save.SaveSensitivity(9);
  settings->Close();
  Run(2);
  EXPECT_EQ(controller->sensitivity, 9);
  sh::Input::Of(runtime).SetCursorLocked(true);
  script.Wait().MouseLook({50.f, 0.f}).Wait();
  RunScript();
  EXPECT_NEAR(Yaw(), 50.f * PlayerController::kMouseDegreesPerPixel * 9.f, 0.01f);
}

TEST_F(Controller, AFingerThatMovedWhileAWindowWasOpenDoesNotJumpTheViewAfter) {
  WindowsManager& windows = Windows();
  Start();
  script.Press(6, {1000.f, 500.f}).Wait(3);
  RunScript();
  Window* window = windows.Open(WindowType::Hide);
  ASSERT_NE(window, nullptr);
  // If these 600 px were counted later, they would add 50 degrees to the 0.83 expected at the end.
  script.Drag(6, {1600.f, 500.f}, 5).Wait(2);
  RunScript();
  EXPECT_EQ(controller->targetXrotation, 0.f) << "nothing while the window is open";
  window->Close();
  Run(1);
  script.Drag(6, {1610.f, 500.f}, 1).Wait(2);
  RunScript();
  const float tenPixels = 10.f * kFrame * static_cast<float>(controller->sensitivity);
  EXPECT_NEAR(controller->targetXrotation, tenPixels, 1e-3f) << "only what it moved since";
}

TEST_F(Controller, FallsAtAConstantSpeedUntilTheFloor) {
  Start();
  body->GetTransform().SetPosition({0.f, 5.f, 0.f});
  std::vector<float> heights;
  for (int i = 0; i < 20; ++i) {
    Run(1);
    heights.push_back(body->GetTransform().Position().y);
  }
  // Gravity is taken as a speed in units per second, not as an acceleration, so each frame drops
  // the same gravity * dt.
  const float perFrame = sh::Physics::Of(runtime).Gravity().y * kFrame;
  // With zero gravity the loop below would also pass for a body that hangs still.
  ASSERT_LT(perFrame, 0.f);
  for (std::size_t i = 1; i < heights.size(); ++i)
    EXPECT_NEAR(heights[i] - heights[i - 1], perFrame, 1e-4f) << "frame " << i << ": no speeding up";
  Run(120);
  EXPECT_NEAR(body->GetTransform().Position().y, 0.f, 0.05f) << "it lands on the floor";
}

TEST_F(Controller, TheMouseLooksInAWindowTooNarrowToReachTheLookLine) {
  // The look finger goes down in the middle of the right half: at 768 px in a window 1024 wide.
  sh::Input::Of(runtime).SetWindowSize({1024.f, 576.f});
  Start();
  // 768 is left of the place where a touch begins to turn the view in the 1920 wide window, so the
  // locked cursor's finger must count as a look finger wherever it lands.
  sh::Input::Of(runtime).SetCursorLocked(true);
  script.Wait().MouseLook({60.f, 0.f}).Wait();
  RunScript();
  EXPECT_NEAR(Yaw(), 60.f * PlayerController::kMouseDegreesPerPixel * PlayerController::kDefaultSensitivity, 0.01f);
}

TEST_F(Controller, StartsFromTheHeadsPitchEvenWhenItLooksUp) {
  body->GetTransform().SetEulerAngles({0.f, 30.f, 0.f});
  // Init must bring 350 back to -10; taken as it is, it would lie beyond the pitch limit and be
  // clamped to looking fully down.
  head->GetTransform().SetLocalEulerAngles({-10.f, 0.f, 0.f});  // reads back as 350
  Start();
  EXPECT_NEAR(Pitch(), -10.f, 1e-3f);
  EXPECT_NEAR(controller->targetYrotation, -10.f, 1e-3f);
  EXPECT_NEAR(Yaw(), 30.f, 1e-3f);
  script.Press(5, {1000.f, 500.f}).Wait().Drag(5, {1000.f, 501.f}, 1);
  Run(4);
  // One pixel is worth 5 / 60 = 0.08 degrees, so the target moves only to about -9.92.
  EXPECT_LT(Pitch(), 0.f) << "a small drag leaves it looking up, not snapped to the floor";
}

TEST(CameraShake, JumpsWithinItsMagnitudeAndStaysWhereItStopped) {
  sh::Runtime runtime("shake");
  sh::GameObject& eye = runtime.ActiveScene().CreateGameObject("Eye");
  eye.GetTransform().SetLocalPosition({0.f, 0.f, 0.25f});
  auto& shake = eye.AddComponent<CameraShake>();
  shake.StartShaking(0.1f, 0.3f);
  shake.StartShaking(0.1f, 0.3f);  // two at once: one stop ends both
  std::vector<glm::vec3> seen;
  for (int i = 0; i < 120; ++i) {
    runtime.Frame(kFrame);
    seen.push_back(eye.GetTransform().LocalPosition());
  }
  int moves = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Each axis is bounded on its own, and two shakes at once must not add up past 0.1.
    EXPECT_LE(std::fabs(seen[i].x), 0.1f);
    EXPECT_LE(std::fabs(seen[i].y), 0.1f);
    EXPECT_EQ(seen[i].z, 0.25f) << "depth is kept";
    if (i > 0 && seen[i] != seen[i - 1]) ++moves;
  }
  // 120 frames are 2 s, room for six intervals of 0.3 s. Both shakes may jump in the same frame
  // and then count as one move, so twelve cannot be asked for.
  EXPECT_GE(moves, 6) << "a jump every 0.3 s, from two shakes";
  shake.StopShaking();
  const glm::vec3 last = eye.GetTransform().LocalPosition();
  runtime.Run(60, kFrame);
  EXPECT_EQ(eye.GetTransform().LocalPosition(), last);
  EXPECT_NE(last, glm::vec3(0.f, 0.f, 0.25f)) << "it stays off its rest";
}

}  // namespace
