/*
 * Plays the tutorial scene with one offline peer and stands in for the player's hands and eyes.
 * Start waits for the welcome window; after that, tests press buttons through Click and aim
 * through StandAndLook, and TakeTool and GoToTheGhost are built on these. Time moves through
 * Frames, which notes the task line after each frame, so the history of tasks fills up whichever
 * helper is running. The accessors reach most objects through the scene's TutorialController, so
 * they need the scene loaded and its references set.
 */
#include "tutorial/tutorial_run.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/window.h"
#include "core/windows_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"
#include "player/player_ui.h"
#include "player/player_ui_controller.h"
#include "tools/inventory.h"
#include "tools/tool_item.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_cursor.h"

namespace tutorial_test {

TutorialRun::TutorialRun() {
  sh::test::HarnessOptions options;
  options.peers = 1;
  options.offline = true;
  options.frameDelta = kFrame;
  options.assetsRoot = ghost_test::SourceAssets();
  options.sceneName = "Tutorial";
  // Runs when the peer starts, not here, so saved_ stays empty until Start.
  options.registerClasses = [this](sh::Runtime& runtime) {
    saved_.push_back(std::make_unique<ghost_test::SavedPlayer>(runtime, Difficulty::Easy));
  };
  harness_ = std::make_unique<sh::test::MultiPeerHarness>(options);
  peers_ = std::make_unique<sh::test::MissionPeers>(*harness_);
}

// The saved player's prefs go before the peer's runtime.
TutorialRun::~TutorialRun() {
  // The peers helper was built on the harness, so it goes first. Left to the reverse order of
  // declaration, harness_ would go before saved_.
  peers_.reset();
  saved_.clear();
  harness_.reset();
}

bool TutorialRun::Start() {
  if (!harness_->Start()) {
    error_ = harness_->Error();
    return false;
  }
  if (!RunUntil([this] { return OpenWindow("Welcome") != nullptr; }, 5.f)) {
    error_ = "the welcome window never opened";
    return false;
  }
  return true;
}

// Looked up afresh on each call, and dereferenced without a check here and in the accessors below.
// Code that may run before the scene is ready, such as Note, does its own lookup and tests for
// null.
TutorialController& TutorialRun::Controller() { return *Scene().FindObjectOfType<TutorialController>(); }
PlayerBehaviour& TutorialRun::Player() { return *Controller().player; }
PlayerController& TutorialRun::Body() { return *Player().currentPlayer; }
PlayerUI& TutorialRun::Hud() { return *Player().playerUI(); }
PlayerUIController& TutorialRun::HudController() { return *Controller().playerUIController; }
TutorialCursor& TutorialRun::Cursor() { return *Controller().tutorialCursor; }
Inventory& TutorialRun::Hand() { return *Player().inventory; }
Ghost& TutorialRun::TheGhost() { return *Controller().ghost; }
WindowsManager& TutorialRun::Windows() { return *Controller().windowsManager; }

// Matches any part of the object's name, so "Hide" also finds a longer name containing it; the
// first match in the manager's list wins. A missing manager gives null, which lets Start poll from
// the first frame.
Window* TutorialRun::OpenWindow(const std::string& name) {
  WindowsManager* windows = Scene().FindObjectOfType<WindowsManager>();
  if (!windows) return nullptr;
  for (const sh::Ref<Window>& window : windows->windows())
    if (window && window->GetGameObject().Name().find(name) != std::string::npos) return window.Get();
  return nullptr;
}

std::string TutorialRun::Task() {
  const sh::Text* line = Hud().taskView.Get();
  return line ? line->GetText() : std::string();
}

// Compares with the last entry only: lines A, A, B, A are kept as A, B, A. Blank lines are
// skipped, so A, blank, A stays a single A.
void TutorialRun::Note() {
  TutorialController* controller = Scene().FindObjectOfType<TutorialController>();
  if (!controller || !controller->player || !controller->player->playerUI()) return;
  const std::string task = Task();
  if (!task.empty() && (tasksSeen_.empty() || tasksSeen_.back() != task)) tasksSeen_.push_back(task);
}

// Invokes the handler directly, so the checks stand in for what a real press would need. A failed
// ASSERT leaves only this function; the caller carries on with the failure recorded.
void TutorialRun::Click(sh::Button* button) {
  ASSERT_NE(button, nullptr);
  sh::Runtime::Scope scope(Runtime());
  ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->Name() << " is not on the screen";
  ASSERT_TRUE(button->IsInteractable()) << button->Name() << " takes no press";
  button->onClick.Invoke();
}

void TutorialRun::CloseWindow(const std::string& name) {
  // The cast gives null both for a window that is not open and for one that is not a PromptWindow,
  // so one check covers both.
  auto* prompt = dynamic_cast<PromptWindow*>(OpenWindow(name));
  ASSERT_NE(prompt, nullptr) << "no " << name << " window";
  Click(prompt->_closeButton());
}

void TutorialRun::StandAndLook(const glm::vec3& feet, const glm::vec3& point) {
  PlayerController& body = Body();
  body.GetTransform().SetPosition(feet);
  // Read after the move, so the angles are measured from the new place. The point must not
  // coincide with the eye, or the direction has no length to normalise.
  const glm::vec3 eye = body.head ? body.head->Position() : feet + glm::vec3(0.f, 1.6f, 0.f);
  const glm::vec3 direction = glm::normalize(point - eye);
  // Yaw is 0 looking along +z and 90 along +x. Pitch is negative upwards: a direction with y = 0.5
  // gives -30.
  const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
  const float pitch = -glm::degrees(std::asin(direction.y));
  // Current and target angles are set together, leaving no difference for the controller to turn
  // through.
  body.Xrotation = body.targetXrotation = yaw;
  body.Yrotation = body.targetYrotation = pitch;
  Frames(2);
}

void TutorialRun::TakeTool(ToolItem& tool) {
  const glm::vec3 at = tool.GetTransform().Position();
  // Stands 0.9 to the +x side at the body's present height: a tool at x = 2 is taken from x = 2.9,
  // facing -x.
  StandAndLook(glm::vec3(at.x + 0.9f, Body().GetTransform().Position().y, at.z), at);
  // Checked before the press, so that the action button is known to act on this tool and not on a
  // neighbour.
  ASSERT_EQ(Hud().focusedTool.Get(), &tool) << "the aim does not rest on " << tool.Name();
  Click(Hud().actionButton.Get());
  Frames(2);
  ASSERT_EQ(Hand().currentTool.Get(), &tool) << tool.Name() << " was not taken";
}

void TutorialRun::Drop() {
  Click(Hud().dropButton.Get());
  Frames(2);
}

void TutorialRun::Use() {
  Click(Hud().useButton.Get());
  Frames(1);
}

void TutorialRun::GoToTheGhost() {
  const glm::vec3 ghost = TheGhost().presenter->GetTransform().Position();
  Room* room = RoomManager::GetRoom(Scene(), ghost);
  ASSERT_NE(room, nullptr) << "the ghost stands in no room";
  glm::vec3 spot = ghost;
  // There is no break, so the last point more than 0.8 away wins, not the nearest: distances 2,
  // 0.5, 3 give the one at 3. With no such point the player stands where the ghost is.
  for (const sh::Ref<sh::Transform>& point : room->navigationPoints)
    if (point && glm::distance(point->Position(), ghost) > 0.8f) spot = point->Position();
  StandAndLook(spot, ghost + glm::vec3(0.f, 1.f, 0.f));
}

void TutorialRun::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    harness_->Frame();
    Note();
  }
}

bool TutorialRun::RunUntil(const std::function<bool()>& done, float seconds) {
  // Checks before each frame and once more after the last, so a condition that already holds costs
  // no frame. The qualified name is needed because the member Frames hides the function that
  // converts seconds.
  for (int i = 0; i < tutorial_test::Frames(seconds); ++i) {
    if (done()) return true;
    Frames(1);
  }
  return done();
}

bool TutorialRun::RunUntilTask(const std::string& task, float seconds) {
  return RunUntil([&] { return Task() == task; }, seconds);
}

}  // namespace tutorial_test
