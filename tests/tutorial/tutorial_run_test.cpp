// The whole tutorial, headless, driven by a player's presses and moves: from the welcome window to
// the drive home, every task line in its order; the journal's stage with the world stopped and the
// pointing hand still moving; a death in the last confrontation and the revive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/window.h"
#include "core/windows_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/hunt_states.h"
#include "location/door.h"
#include "ending/leave_game.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "mission/dashboard.h"
#include "mission/dashboard_controller.h"
#include "mission/evidence_slot.h"
#include "mission/ghost_slot.h"
#include "mission/tasks_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "player/phrase_button.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"
#include "player/player_ui.h"
#include "player/player_ui_controller.h"
#include "tools/emf_reader.h"
#include "tools/inventory.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tutorial/hiding_cinematic.h"
#include "tutorial/take_picture_cinematic.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_cursor.h"
#include "tutorial/tutorial_revive.h"
#include "tutorial/tutorial_run.h"

namespace tutorial_test {
namespace {

using namespace TutorialSteps;

// The steps below refer to these lines by index, so adding or removing one shifts every later
// kTasks[n] in this file. "Call the ghost." stands twice, at 6 and at 13, because two different
// steps show the same text. The full run also compares the whole list with the lines it saw, so
// the order matters as much as the wording.
const std::vector<std::string> kTasks{
    "Take the EMF detector.",
    "Enable the EMF detector.",
    "Open truck doors.",
    "Find the ghost room.",
    "Go back to the truck and take the notebook.",
    "Drop the notebook in the ghost room.",
    "Call the ghost.",
    "Check the book.",
    "Mark the evidence.",
    "Be quiet.",
    "Attack is over. Come out of the closet.",
    "Go back to the truck and take the camera.",
    "Go to the ghost room.",
    "Call the ghost.",
    "Take the picture now!",
    "Go to the truck to end the game.",
};

// Compares the exact kind, so a step derived from T or a base of it does not match. With no
// current item, or with a pause as the current item, the answer is false.
template <typename T>
bool CurrentIs(TutorialController& controller) {
  const TutorialQueueItem* item = controller.Current();
  return item && item->IsStep() && item->StepType() == std::type_index(typeid(T));
}

// Whether the tutorial highlights an object: its first mesh gets the highlight as a second material.
bool Highlighted(const sh::GameObject& object) {
  // Exactly two materials count as highlighted, and only the first mesh found is looked at. The
  // check therefore suits objects whose first mesh carries one material of its own. An object
  // without a mesh reads as not highlighted.
  const sh::MeshRenderer* mesh = object.GetComponentInChildren<sh::MeshRenderer>(true);
  return mesh && mesh->materials.size() == 2;
}

// The centre of the zone's box, used as a point to look at; Feet gives the matching point to stand
// on.
glm::vec3 At(const sh::Collider* zone) { return zone->GetBounds().center; }
// The middle of the zone in x and z, but 0.05 above the bottom of its box, so the player is put
// down just over the floor and not inside it. A box from y = 0 to y = 2 gives y = 0.05.
glm::vec3 Feet(const sh::Collider* zone) {
  const sh::Bounds bounds = zone->GetBounds();
  return {bounds.center.x, bounds.Min().y + 0.05f, bounds.center.z};
}

// The player's side of the tutorial, step by step; each step checks that the tutorial answered.
class Player {
 public:
  // Takes the controller from the run at once, so the tests build a Player only after Start() has
  // succeeded. Both members are references, and the run has to outlive the player.
  explicit Player(TutorialRun& run) : run_(run), c_(run.Controller()) {}

  // The methods return void because the ASSERT macros need it: a failed one only leaves the method
  // it stands in. Callers wrap each call in ASSERT_NO_FATAL_FAILURE to stop there as well.
  void OpensTheTutorial() {
    run_.CloseWindow("Welcome");
    ASSERT_TRUE(run_.RunUntilTask(kTasks[0]));
  }

  // The highlight and the buttons show which step is active: the reader is lit until it is taken,
  // the drop button stays hidden while it is needed, and the use button goes once the switch has
  // counted.
  void TakesAndSwitchesOnTheReader() {
    EXPECT_TRUE(Highlighted(c_.emfReader->GetGameObject()));
    run_.TakeTool(*c_.emfReader);
    ASSERT_TRUE(run_.RunUntilTask(kTasks[1]));
    EXPECT_FALSE(Highlighted(c_.emfReader->GetGameObject()));
    EXPECT_FALSE(run_.Hud().dropButton->GetGameObject().ActiveSelf()) << "no dropping the reader yet";
    // The hand goes to the use button after 3 s.
    ASSERT_TRUE(run_.RunUntil([&] { return run_.Cursor().canvasGroup->Alpha() > 0.5f; }, 5.f));
    run_.Use();
    ASSERT_TRUE(run_.RunUntilTask(kTasks[2]));
    EXPECT_FALSE(run_.Hud().useButton->GetGameObject().ActiveSelf());
  }

  void OpensTheTruck() {
    LeaveGame* panel = c_.leaveGamePanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isLocked()) << "the panel is open for this step";
    EXPECT_TRUE(Highlighted(panel->GetGameObject()));
    const glm::vec3 at = panel->GetTransform().Position();
    // Stands 0.8 to the side of the panel at the height the body already has, which works because
    // the player is still in the truck. DrivesHome cannot rely on that and takes its height from a
    // zone.
    run_.StandAndLook(glm::vec3(at.x - 0.8f, run_.Body().GetTransform().Position().y, at.z), at);
    run_.Click(run_.Hud().actionButton.Get());
    ASSERT_TRUE(run_.RunUntilTask(kTasks[3]));
    // This is the first of the two uses of the panel in a whole run; DrivesHome expects the count
    // to be 2 after its own click.
    EXPECT_EQ(panel->useCount, 1) << "the truck's doors open";
    EXPECT_TRUE(panel->isLocked()) << "locked again once used";
    EXPECT_FALSE(Highlighted(panel->GetGameObject()));
  }

  // The prompt is checked right after the task line changes, with no further waiting, so both have
  // to appear together. The colour is compared exactly, as pure opaque red.
  void FindsTheGhost() {
    run_.GoToTheGhost();
    ASSERT_TRUE(run_.RunUntilTask(kTasks[4]));
    EXPECT_EQ(run_.HudController().extraPrompts->GetText(), "The ghost is here!");
    EXPECT_EQ(run_.HudController().extraPrompts->GetColor(), sh::Color(1.f, 0.f, 0.f, 1.f)) << "prompts are red";
  }

  void SwapsTheReaderForTheNotebook() {
    EXPECT_TRUE(c_.note->isLocked()) << "the notebook waits for the reader to be put down";
    run_.StandAndLook(Feet(c_.toolsTableBounds.Get()), c_.note->GetTransform().Position());
    // The drop button comes up only after the player has moved to the tools table, hence the short
    // wait. The notebook's lock is checked on both sides of the drop, to show that the drop frees
    // it and not the arrival at the table.
    ASSERT_TRUE(run_.RunUntil([&] { return run_.Hud().dropButton->GetGameObject().ActiveSelf(); }, 1.f));
    EXPECT_TRUE(c_.note->isLocked()) << "still holding the reader";
    run_.Drop();
    ASSERT_FALSE(c_.note->isLocked()) << "the notebook is free once the hand is empty";
    // The two locks swap in one step: the notebook opens and the reader closes, so the reader
    // cannot be taken back in place of the notebook.
    EXPECT_TRUE(c_.emfReader->isLocked());
    run_.TakeTool(*c_.note);
    ASSERT_TRUE(run_.RunUntilTask(kTasks[5]));
  }

  void DropsTheNotebookInTheGhostRoom() {
    // Looks at a point 1 below the zone's centre and 1 further along z, so the view goes down to
    // the floor ahead, where the notebook is to land. Its resting place is read again in
    // ReadsTheNotebook.
    run_.StandAndLook(Feet(c_.dropNoteBounds.Get()), At(c_.dropNoteBounds.Get()) + glm::vec3(0.f, -1.f, 1.f));
    ASSERT_TRUE(run_.RunUntil([&] { return run_.Hud().dropButton->GetGameObject().ActiveSelf(); }, 1.f));
    run_.Drop();
    ASSERT_TRUE(run_.RunUntilTask(kTasks[6]));
    // Locked again once it lies in the ghost room, while the later steps still need it there to be
    // read.
    EXPECT_TRUE(c_.note->isLocked());
  }

  void CallsTheGhost() {
    PhraseContainer& phrases = *c_.phraseContainer;
    EXPECT_TRUE(phrases.GetGameObject().ActiveInHierarchy());
    // The second phrase belongs to CallsTheGhostWithTheCamera, where the two swap: the first is
    // blocked and the second works. Clicking the wrong one here must not be possible.
    EXPECT_FALSE(phrases.phraseButtons[1]->button()->Interactable()) << "only the first phrase now";
    run_.Click(phrases.switchButton.Get());
    // Gives the switch button's click a moment to take effect before a phrase is clicked.
    run_.Seconds(0.2f);
    run_.Click(phrases.phraseButtons[0]->button());
    ASSERT_TRUE(run_.RunUntilTask(kTasks[7]));
    ASSERT_TRUE(run_.RunUntil([&] { return !phrases.GetGameObject().ActiveInHierarchy(); }, 2.f)) << "the phrases go";
  }

  void ReadsTheNotebook() {
    const glm::vec3 book = c_.note->GetTransform().Position();
    // Stands 0.9 beside the book with the floor height of the drop zone, since the book's own
    // height is wherever it came to rest.
    run_.StandAndLook(glm::vec3(book.x + 0.9f, Feet(c_.dropNoteBounds.Get()).y, book.z), book);
    // Nothing in focus gives a null pointer, and dynamic_cast of null is null, so the wait simply
    // goes on until the focused tool is a Note.
    ASSERT_TRUE(run_.RunUntil([&] { return dynamic_cast<Note*>(run_.Hud().focusedTool.Get()) != nullptr; }, 1.f));
    ASSERT_TRUE(run_.RunUntil([&] {
      return run_.HudController().extraPrompts->GetText() == "The ghost wrote in the notebook. You got the evidence!";
    }, 2.f));
    // The limit is 8 s here because the prompt about the evidence comes first and the next task
    // line follows later.
    ASSERT_TRUE(run_.RunUntilTask(kTasks[8], 8.f));
  }

  // The world stops; the hand keeps gliding to the journal button in real time.
  void MarksTheEvidenceWithTheWorldStopped() {
    sh::Runtime& runtime = run_.Runtime();
    // The scale is compared with exactly zero: a slowed world would not do, since the game time is
    // later expected not to change at all.
    ASSERT_EQ(runtime.Time().TimeScale(), 0.f);
    const double gameTime = runtime.Time().Time();
    std::vector<glm::vec3> cursorPlaces;
    // Runs one frame at a time to keep a trail of the hand's places. Both ends are needed: the
    // distance from first to last shows that it moved, and the last one alone that it arrived. The
    // unqualified Frames turns seconds into a number of frames, whereas run_.Frames runs them.
    for (int i = 0; i < Frames(2.5f); ++i) {
      run_.Frames(1);
      cursorPlaces.push_back(run_.Cursor().GetTransform().Position());
    }
    EXPECT_EQ(runtime.Time().Time(), gameTime) << "game time stands still";
    const glm::vec3 journalButton = run_.Hud().dashBoardButton->GetTransform().Position();
    EXPECT_GT(glm::distance(cursorPlaces.front(), cursorPlaces.back()), 1.f) << "the hand moved";
    EXPECT_LT(glm::distance(cursorPlaces.back(), journalButton), 1e-3f) << "the hand reached the journal button";

    run_.Click(run_.Hud().dashBoardButton.Get());
    run_.Frames(1);
    // Fetched only after the journal has been opened, because the check below ties the guide's
    // presence to that opening.
    DashboardController* guide = c_.dashboardController.Get();
    ASSERT_NE(guide, nullptr) << "the journal opened with its guide";
    TasksManager& tasks = *guide->tasksManager;
    run_.Click(tasks.SlotFor(static_cast<int>(EvidenceType::EMFReader))->unselectButton.Get());
    run_.Click(tasks.SlotFor(static_cast<int>(EvidenceType::Sign))->unselectButton.Get());
    // The ghost's slot is found through the current profile's name and not through a fixed one, so
    // this line follows whatever ghost the run has. The two evidence slots above are fixed kinds.
    run_.Click(tasks.SlotNamed(run_.Sync().currentProfile->name)->unselectButton.Get());
    EXPECT_EQ(runtime.Time().TimeScale(), 0.f) << "still stopped until the journal closes";
    run_.Click(guide->dashboard->CloseControl());
    run_.Frames(1);
    EXPECT_EQ(runtime.Time().TimeScale(), 1.f);
    // Stages count the items of the queue, pauses included. Items 0 to 8 are the steps up to
    // marking the evidence, so 9 is the first pause, which HidesInTheCloset measures.
    EXPECT_EQ(c_.Stage(), 9);
    EXPECT_EQ(run_.HudController().taskViewCanvasGroup->Alpha(), 0.f) << "the task line fades out";
  }

  void HidesInTheCloset() {
    // 3 s of quiet, then the lights go and 2 s later the hiding window: the queue machine's pauses.
    const double from = run_.Runtime().Time().UnscaledTime();
    ASSERT_TRUE(run_.RunUntil([&] { return c_.Stage() == 10; }, 4.f));
    EXPECT_NEAR(run_.Runtime().Time().UnscaledTime() - from, 3.0, 2.5 * kFrame);
    EXPECT_TRUE(run_.Player().isPanicking());
    EXPECT_TRUE(run_.Scene().FindObjectOfType<LightSwitcher>()->isLocked()) << "the switches are blocked";
    ASSERT_TRUE(run_.RunUntil([&] { return run_.OpenWindow("Hide") != nullptr; }, 3.f));
    EXPECT_NEAR(run_.Runtime().Time().UnscaledTime() - from, 5.0, 2.5 * kFrame);
    EXPECT_EQ(c_.Stage(), 11);
    EXPECT_TRUE(run_.Player().isPanicking());
    run_.CloseWindow("Hide");
    ASSERT_TRUE(run_.RunUntil([&] { return run_.HudController().extraPrompts->GetText() == "Hide in the closet"; }, 2.f));
    Door& closet = *c_.wardrobe->GetComponentInChildren<Door>(true);
    ASSERT_FALSE(closet.isLocked()) << "the closet opens now";
    EXPECT_TRUE(Highlighted(*c_.wardrobe));
    const glm::vec3 inside = c_.hidingCinematic->GetTransform().Position();
    // The target is 0.45 to the side and 1 above the door's own origin, a point on the leaf and
    // not at its foot, so that the action button finds the door. The player stands in the zone
    // that later marks coming out.
    run_.StandAndLook(Feet(c_.comeOutOfCloset.Get()), closet.GetTransform().Position() + glm::vec3(0.45f, 1.f, 0.f));
    run_.Click(run_.Hud().actionButton.Get());
    // Open is not enough; the door must also have stopped swinging before the player is moved
    // through it.
    ASSERT_TRUE(run_.RunUntil([&] { return closet.isOpened && !closet.IsSwinging(); }, 3.f));
    run_.Seconds(0.5f);
    EXPECT_FALSE(c_.hidingCinematic->IsPlaying()) << "armed, it waits for the player to walk in";
    // The scene's origin lies about 0.95 above the floor, so that much is taken off to get the
    // feet. RunsIntoTheLastConfrontation does the same with its own zone.
    run_.StandAndLook(glm::vec3(inside.x, inside.y - 0.95f, inside.z), inside + glm::vec3(0.f, 0.f, 1.f));
    ASSERT_TRUE(run_.RunUntil([&] { return c_.hidingCinematic->IsPlaying(); }, 1.f)) << "walking in starts the scene";
    // From the turn of the head until every closet door is shut, the player cannot move.
    bool movedTooSoon = false;
    // The check sits inside the wait's condition so that it is made while the scene runs; looking
    // only at the end would miss a body freed for a moment. It trips if the body is enabled while
    // the closet is open or not yet locked.
    ASSERT_TRUE(run_.RunUntil([&] {
      if (run_.Body().Enabled() && !(closet.locked && !closet.isOpened)) movedTooSoon = true;
      return run_.Task() == kTasks[9];
    }, 8.f));
    EXPECT_FALSE(movedTooSoon);
    EXPECT_TRUE(run_.Body().Enabled()) << "free again, inside";
    EXPECT_FALSE(Highlighted(*c_.wardrobe));
    EXPECT_FALSE(closet.isOpened);
    EXPECT_TRUE(closet.isLocked()) << "shut in";
    // The hunt has to be seen beginning before its end is awaited. Otherwise the check that the
    // ghost is no longer hunting could pass without any hunt having taken place.
    ASSERT_TRUE(run_.RunUntil([&] { return run_.TheGhost().IsCurrentState<HuntState>(); }, 2.f)) << "the ghost hunts";
    ASSERT_TRUE(run_.RunUntilTask(kTasks[10], 10.f));
    EXPECT_FALSE(run_.TheGhost().IsCurrentState<HuntState>());
    EXPECT_FALSE(closet.isLocked());
    EXPECT_FALSE(run_.Player().isDead) << "a hidden player survives";
    EXPECT_FALSE(run_.Player().isPanicking()) << "the hunt's panic is called off with it";
    EXPECT_FALSE(c_.hidingCinematic->trigger->Enabled()) << "played once: walking in again does nothing";
  }

  void ComesOutAndFetchesTheCamera() {
    Door& closet = *c_.wardrobe->GetComponentInChildren<Door>(true);
    run_.Click(run_.Hud().actionButton.Get());  // still looking at the closet door from inside
    run_.RunUntil([&] { return closet.isOpened && !closet.IsSwinging(); }, 3.f);
    // Standing in the zone outside the closet is what completes the step; opening the door alone
    // does not bring the next task line.
    run_.StandAndLook(Feet(c_.comeOutOfCloset.Get()), At(c_.comeOutOfCloset.Get()) + glm::vec3(0.f, 0.f, 1.f));
    ASSERT_TRUE(run_.RunUntilTask(kTasks[11]));
    EXPECT_FALSE(c_.photoCamera->isLocked());
    run_.StandAndLook(Feet(c_.toolsTableBounds.Get()), c_.photoCamera->GetTransform().Position());
    run_.TakeTool(*c_.photoCamera);
    ASSERT_TRUE(run_.RunUntilTask(kTasks[12]));
    // The use button stays hidden until the confrontation, so no picture can be taken from the
    // button before RunsIntoTheLastConfrontation sees it return.
    EXPECT_FALSE(run_.Hud().useButton->GetGameObject().ActiveSelf());
  }

  void CallsTheGhostWithTheCamera() {
    run_.GoToTheGhost();
    ASSERT_TRUE(run_.RunUntilTask(kTasks[13]));
    // The way to the last scene is still barred by a locked door and a block. The block is checked
    // again after the call, when "RUN!" appears and it must be gone.
    EXPECT_TRUE(c_.toiletDoor->isLocked());
    EXPECT_TRUE(c_.toiletRoomBlock->GetGameObject().ActiveSelf());
    PhraseContainer& phrases = *c_.phraseContainer;
    run_.Click(phrases.switchButton.Get());
    EXPECT_FALSE(phrases.phraseButtons[0]->button()->Interactable());
    run_.Seconds(1.3f);  // the phrases' block after the first call is over
    run_.Click(phrases.phraseButtons[1]->button());
    ASSERT_TRUE(run_.RunUntil([&] { return run_.HudController().extraPrompts->GetText() == "RUN!"; }, 3.f));
    EXPECT_FALSE(c_.toiletRoomBlock->GetGameObject().ActiveSelf());
  }

  void RunsIntoTheLastConfrontation() {
    const glm::vec3 zone = c_.takePictureCinematic->GetTransform().Position();
    run_.StandAndLook(glm::vec3(zone.x, zone.y - 0.95f, zone.z), zone + glm::vec3(1.f, 0.f, 0.f));
    // Three things follow one another here: the task line, then the window, then the use button
    // and the hunt once the window is closed. The hunt is awaited only after the closing, within 1
    // s.
    ASSERT_TRUE(run_.RunUntilTask(kTasks[14], 6.f));
    ASSERT_TRUE(run_.RunUntil([&] { return run_.OpenWindow("TakeThePicture") != nullptr; }, 6.f));
    run_.CloseWindow("TakeThePicture");
    run_.Frames(1);
    EXPECT_TRUE(run_.Hud().useButton->GetGameObject().ActiveSelf());
    ASSERT_TRUE(run_.RunUntil([&] { return run_.TheGhost().IsCurrentState<HuntState>(); }, 1.f));
  }

  void PhotographsTheGhost() {
    // The presenter and the view are tested before they are used, as this condition is evaluated
    // while either may still be absent. The order of the && terms keeps the later ones from
    // touching a null.
    ASSERT_TRUE(run_.RunUntil([&] { return run_.Sync().ghostPresenter && run_.TheGhost().ghostView &&
                                           run_.TheGhost().ghostView->visibility(); }, 8.f))
        << "the hunting ghost shows itself";
    // The ghost's place is read immediately before the shot because it is moving. The player stays
    // where they stand and only turns, aiming 1 above the ghost's origin so that it is in the
    // frame.
    const glm::vec3 ghost = run_.TheGhost().presenter->GetTransform().Position();
    const glm::vec3 feet = run_.Body().GetTransform().Position();
    run_.StandAndLook(feet, ghost + glm::vec3(0.f, 1.f, 0.f));
    run_.Use();
    // Here isDead belongs to the ghost's state; the player's own death is read from
    // PlayerBehaviour. The death test uses this method too, after the revive.
    ASSERT_TRUE(run_.RunUntil([&] { return run_.Sync().isDead; }, 8.f)) << "the picture destroyed the ghost";
    ASSERT_TRUE(run_.RunUntilTask(kTasks[15]));
    EXPECT_TRUE(run_.Body().Enabled());
  }

  void DrivesHome() {
    LeaveGame* panel = c_.leaveGamePanel.Get();
    EXPECT_FALSE(panel->isLocked());
    const glm::vec3 at = panel->GetTransform().Position();
    // The player comes from the house this time, so the height is that of the floor at the tools
    // table and not the body's present one.
    run_.StandAndLook(glm::vec3(at.x - 0.8f, Feet(c_.toolsTableBounds.Get()).y, at.z), at);
    run_.Click(run_.Hud().actionButton.Get());
    run_.Frames(2);
    // The tutorial's queue is over as soon as the panel is used, before the results appear. What
    // follows, up to 12 s, no longer depends on a tutorial step.
    EXPECT_TRUE(c_.QueueEnded());
    EXPECT_EQ(c_.Stage(), TutorialController::kLastStage);
    EXPECT_EQ(panel->useCount, 2);
    // The truck's own logic shuts the doors and shows the results.
    ASSERT_TRUE(run_.RunUntil([&] { return run_.OpenWindow("MissionResults") != nullptr; }, 12.f)) << "no drive home";
  }

 private:
  TutorialRun& run_;
  TutorialController& c_;
};

// Checks the starting state first: the reader alone is free and lit, while the notebook, the panel
// and the closet are locked and the journal and phrases hidden. Only then is the window closed, so
// each change can be put down to that.
TEST(TutorialRun, ClosingTheWelcomeWindowAsksForTheEmfReader) {
  TutorialRun run;
  ASSERT_TRUE(run.Start()) << run.Error();
  EXPECT_EQ(run.Controller().Stage(), -1) << "nothing runs before the welcome window closes";
  EXPECT_TRUE(run.Controller().note->isLocked());
  EXPECT_FALSE(run.Controller().emfReader->isLocked());
  EXPECT_TRUE(Highlighted(run.Controller().emfReader->GetGameObject()));
  EXPECT_FALSE(run.Hud().dashBoardButton->GetGameObject().ActiveSelf()) << "no journal yet";
  EXPECT_FALSE(run.Hud().phraseContainer->ActiveSelf()) << "no phrases yet";
  EXPECT_TRUE(run.Controller().leaveGamePanel->isLocked());
  EXPECT_TRUE(run.Controller().wardrobe->GetComponentInChildren<Door>(true)->isLocked());
  EXPECT_FALSE(run.Controller().ghost->isTutorial) << "marked at the first stage";
  run.CloseWindow("Welcome");
  EXPECT_EQ(run.Controller().Stage(), 0);
  EXPECT_TRUE(run.Controller().ghost->isTutorial);
  EXPECT_FALSE(run.Controller().photoCamera->mustBeConfigurator);
  EXPECT_TRUE(run.RunUntilTask("Take the EMF detector.")) << run.Task();
  for (const sh::LogMessage& message : run.Peer().Logged().Messages())
    EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
}

// A completion counts only for the current step's exact kind; the reader switched on before its step
// leaves that step waiting for a later switch.
TEST(TutorialRun, OnlyTheCurrentStepCompletes) {
  TutorialRun run;
  ASSERT_TRUE(run.Start()) << run.Error();
  TutorialController& c = run.Controller();
  {
    // The test calls the controller directly here, not through the run's helpers, so it makes the
    // runtime current itself for the length of the block.
    sh::Runtime::Scope scope(run.Runtime());
    c.CompleteStep<TakeEMFDetector>();
  }
  EXPECT_EQ(c.Stage(), -1) << "nothing before the welcome window closes";
  run.CloseWindow("Welcome");
  ASSERT_TRUE(CurrentIs<TakeEMFDetector>(c));
  {
    sh::Runtime::Scope scope(run.Runtime());
    // Three wrong kinds while the reader is still to be taken: the next step, the base of all
    // steps and the last step. If completion looked ahead or accepted a base, the stage would
    // leave 0.
    c.CompleteStep<EnableEMFDetector>();
    c.CompleteStep<TutorialStep>();  // the base kind is not the step's kind
    c.CompleteStep<GoBackHome>();
  }
  EXPECT_EQ(c.Stage(), 0);
  // Taken and switched on in one go: the switch comes before the step that listens for it.
  {
    sh::Runtime::Scope scope(run.Runtime());
    ASSERT_TRUE(run.Hand().TryPickUp(c.emfReader.Get()));
    run.Hand().UseTool();
  }
  ASSERT_TRUE(c.emfReader->isUsed);
  // Picking the reader up completes the first step, but the switch made in the same block came too
  // soon. The two seconds that follow give a late completion time to show itself.
  ASSERT_TRUE(run.RunUntil([&] { return CurrentIs<EnableEMFDetector>(c); }, 1.f));
  run.Seconds(2.f);
  EXPECT_TRUE(CurrentIs<EnableEMFDetector>(c)) << "the early switch did not count";
  {
    sh::Runtime::Scope scope(run.Runtime());
    // Only the act of switching counts, not the resulting state: here the reader goes from on to
    // off and the step is still completed.
    run.Hand().UseTool();  // off: a switch all the same
  }
  run.Frames(1);
  EXPECT_TRUE(CurrentIs<OpenTruckDoors>(c));
  {
    sh::Runtime::Scope scope(run.Runtime());
    run.Hand().UseTool();  // on again: no longer the step
  }
  EXPECT_TRUE(CurrentIs<OpenTruckDoors>(c));
  EXPECT_EQ(c.Stage(), 2);
}

// Plays the tutorial up to the moment the ghost comes at the player in the last confrontation.
void PlayToTheLastConfrontation(Player& player) {
  // The order is a script: each call leaves the player, the tools and the doors as the next one
  // expects them. Without the wrapper a failed step would not stop this function, and the later
  // steps would only add misleading failures.
  ASSERT_NO_FATAL_FAILURE(player.OpensTheTutorial());
  ASSERT_NO_FATAL_FAILURE(player.TakesAndSwitchesOnTheReader());
  ASSERT_NO_FATAL_FAILURE(player.OpensTheTruck());
  ASSERT_NO_FATAL_FAILURE(player.FindsTheGhost());
  ASSERT_NO_FATAL_FAILURE(player.SwapsTheReaderForTheNotebook());
  ASSERT_NO_FATAL_FAILURE(player.DropsTheNotebookInTheGhostRoom());
  ASSERT_NO_FATAL_FAILURE(player.CallsTheGhost());
  ASSERT_NO_FATAL_FAILURE(player.ReadsTheNotebook());
  ASSERT_NO_FATAL_FAILURE(player.MarksTheEvidenceWithTheWorldStopped());
  ASSERT_NO_FATAL_FAILURE(player.HidesInTheCloset());
  ASSERT_NO_FATAL_FAILURE(player.ComesOutAndFetchesTheCamera());
  ASSERT_NO_FATAL_FAILURE(player.CallsTheGhostWithTheCamera());
  ASSERT_NO_FATAL_FAILURE(player.RunsIntoTheLastConfrontation());
}

TEST(TutorialRun, FromTheWelcomeWindowToTheDriveHome) {
  TutorialRun run;
  ASSERT_TRUE(run.Start()) << run.Error();
  Player player(run);
  ASSERT_NO_FATAL_FAILURE(PlayToTheLastConfrontation(player));
  ASSERT_NO_FATAL_FAILURE(player.PhotographsTheGhost());
  ASSERT_NO_FATAL_FAILURE(player.DrivesHome());
  // Compares the complete record of task lines, so a line that flashed up in between, came twice
  // or was missed fails here even if every wait above succeeded.
  EXPECT_EQ(run.TasksSeen(), kTasks);
  for (const sh::LogMessage& message : run.Peer().Logged().Messages()) {
    EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
  }
}

TEST(TutorialRun, ADeathInTheLastConfrontationBringsThePlayerBackToItsStart) {
  TutorialRun run;
  ASSERT_TRUE(run.Start()) << run.Error();
  Player player(run);
  ASSERT_NO_FATAL_FAILURE(PlayToTheLastConfrontation(player));
  TutorialController& c = run.Controller();
  PlayerBehaviour& body = run.Player();

  // The settings are held by reference while the colour and density are copied, so the same object
  // can be read again after the death and after the revive and compared with its earlier values.
  const sh::RenderSettings& fog = *run.Scene().FindObjectOfType<sh::RenderSettings>();
  const sh::Color livingFog = fog.fogColor;
  const float livingDensity = fog.fogDensity;
  // No picture: the ghost reaches the player.
  ASSERT_TRUE(run.RunUntil([&] { return body.isDead; }, 60.f)) << "the hunting ghost never reached the player";
  EXPECT_FALSE(c.photoCamera->Holder()) << "the camera fell with the player";
  ASSERT_TRUE(run.RunUntil([&] { return run.OpenWindow("TutorialRevive") != nullptr; }, 6.f))
      << "no revive: the tutorial does not end in a death";
  EXPECT_NE(fog.fogColor, livingFog) << "the dead see the spectator's fog";
  EXPECT_EQ(body.GetGameObject().Layer(), PlayerBehaviour::kSpectatorLayer);
  EXPECT_EQ(run.OpenWindow("MissionResults"), nullptr);
  EXPECT_EQ(run.Runtime().Time().TimeScale(), 0.f) << "the world waits behind the revive window";
  // Stage 17 goes with kTasks[14]: stage numbers run ahead of the task lines by now, since the
  // queue also holds items without a line of their own. Dying must not move the stage.
  EXPECT_EQ(c.Stage(), 17) << "still the step of the picture";

  // Puts an entry on the film so that the later check for an empty film proves that the revive
  // cleared it.
  PhotoCamera::photos(run.Runtime()).push_back({});  // a picture that missed
  auto* revive = dynamic_cast<TutorialRevive*>(run.OpenWindow("TutorialRevive"));
  ASSERT_NE(revive, nullptr);
  run.Click(revive->_closeButton());
  run.Frames(1);
  EXPECT_FALSE(body.isDead);
  EXPECT_FALSE(body.playerDeadSkin) << "the corpse is gone";
  EXPECT_EQ(fog.fogColor, livingFog) << "the living's fog again";
  EXPECT_EQ(fog.fogDensity, livingDensity);
  EXPECT_EQ(body.GetGameObject().Layer(), PlayerBehaviour::kPlayerLayer);
  EXPECT_EQ(run.Runtime().Time().TimeScale(), 1.f);
  EXPECT_EQ(run.Hand().currentTool.Get(), c.photoCamera.Get()) << "back with the camera in hand";
  EXPECT_TRUE(PhotoCamera::photos(run.Runtime()).empty()) << "a fresh film";
  EXPECT_TRUE(c.takePictureCinematic->IsPlaying()) << "the last confrontation plays again at once";
  // A small distance is allowed because the scene is already playing again and a frame has passed
  // since the player was put back.
  EXPECT_LT(glm::distance(body.GetTransform().Position(), c.takePictureCinematic->GetSpawnPoint()->Position()), 0.5f);

  // It replays from its first step, whose completion the tutorial has already passed.
  ASSERT_TRUE(run.RunUntil([&] { return run.OpenWindow("TakeThePicture") != nullptr; }, 6.f));
  EXPECT_EQ(c.Stage(), 17);
  EXPECT_TRUE(CurrentIs<KillTheGhost>(c));
  run.CloseWindow("TakeThePicture");
  // Going through the same two methods shows that the tutorial can still be finished after a
  // revive. DrivesHome's count of two panel uses holds as well, as dying and reviving add none.
  ASSERT_NO_FATAL_FAILURE(player.PhotographsTheGhost());
  ASSERT_NO_FATAL_FAILURE(player.DrivesHome());
}

}  // namespace
}  // namespace tutorial_test
