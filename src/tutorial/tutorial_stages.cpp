// The twenty stages of the tutorial's queue, each run once when the one before it ends.
#include "core/window.h"
#include "core/windows_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_profile.h"
#include "mission/game_data_collector.h"
#include "location/door.h"
#include "ending/leave_game.h"
#include "location/light_manager.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas_group.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"
#include "player/player_ui.h"
#include "player/player_ui_controller.h"
#include "tools/emf_reader.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tutorial/hiding_cinematic.h"
#include "tutorial/tutorial_controller.h"

namespace Steps = TutorialSteps;

// Stages 0 to 10 go to the first half and 11 to 19 to the second. Each half's default branch takes
// its last number, so anything past 19 would act as stage 19 and a negative number as stage 10.
TutorialQueueItem TutorialController::RunStage(int stage) {
  return stage <= 10 ? StagesToTheHunt(stage) : StagesFromTheHunt(stage);
}

// A stage does its set-up at once and returns what the queue is to wait on. Where it starts a
// routine, that routine later calls CompleteStep with the step type returned here, so the two must
// be changed together.
TutorialQueueItem TutorialController::StagesToTheHunt(int stage) {
  PlayerUI* ui = player ? player->playerUI() : nullptr;
  switch (stage) {
    case 0:
      // ghost here, and lightManager in stages 10, 13 and 18, are used without a null check, so
      // both must be set before the queue starts.
      ghost->isTutorial = true;
      FindTools();
      if (photoCamera) photoCamera->mustBeConfigurator = false;
      TuneTheCamera();
      StartRoutine(IWaitForEMFTaken());
      return TutorialQueueItem::Step<Steps::TakeEMFDetector>();
    case 1:
      if (emfReader) SetObjectBlinding(&emfReader->GetGameObject(), true, false);
      if (ui) PointAt(ui->useButton.Get(), 3);
      // The button comes back in IWaitForPlayerIsNearToolTable, inside the table's zone, where the
      // detector has to leave the hand before the note can be taken.
      if (ui) ShowButton(ui->dropButton.Get(), false);
      if (emfReader) emfReader->onToolEnabled.Add(this, &TutorialController::OnEmfEnabled);
      return TutorialQueueItem::Step<Steps::EnableEMFDetector>();
    case 2:
      if (ui) ShowButton(ui->useButton.Get(), false);
      StopCursor();
      SetTruckPanel(true);
      if (leaveGamePanel) {
        leaveGamePanel->SetLock(false);
        // The same event serves stage 18 with another handler. Clearing it before each use, and
        // again in stage 3, keeps the handler of one stage from answering the other's toggle.
        ClearTruckPanelListeners();
        leaveGamePanel->onTogled.Add(this, &TutorialController::OnTruckDoorsOpened);
      }
      return TutorialQueueItem::Step<Steps::OpenTruckDoors>();
    case 3:
      SetTruckPanel(false);
      ClearTruckPanelListeners();
      if (leaveGamePanel) leaveGamePanel->SetLock(true);
      StartRoutine(IWaitForFindingGhost());
      return TutorialQueueItem::Step<Steps::FindTheGhostRoom>();
    case 4:
      Prompt("The ghost is here!");
      if (note) SetObjectBlinding(&note->GetGameObject(), true, true);
      // The zone goes on before the routine that watches it, and the routine turns it off once the
      // player is inside.
      SetZoneActive(toolsTableBounds.Get(), true);
      StartRoutine(IWaitForPlayerIsNearToolTable());
      return TutorialQueueItem::Step<Steps::TakeTheNotebook>();
    case 5:
      if (note) SetObjectBlinding(&note->GetGameObject(), true, false);
      // Hidden again so that the note is carried to the ghost room; the routine below shows the
      // button once the player stands in the drop zone.
      if (ui) ShowButton(ui->dropButton.Get(), false);
      SetZoneActive(dropNoteBounds.Get(), true);
      StartRoutine(IWaitForPlayerWithNoteInGhostRoom());
      return TutorialQueueItem::Step<Steps::DropTheNote>();
    case 6:
      if (ui && ui->phraseContainer) ui->phraseContainer->SetActive(true);
      if (sh::Button* second = PhraseButton(1)) second->SetInteractable(false);
      PointAt(SwitchButton(), 1);
      // The call is a chain of clicks: the switch runs FirstPhraseSaid, which hands over to phrase
      // button 0, whose click starts the routine that completes CallTheGhost.
      if (sh::Button* button = SwitchButton()) button->onClick.AddListener(this, &TutorialController::FirstPhraseSaid);
      return TutorialQueueItem::Step<Steps::CallTheGhost>();
    case 7:
      if (note) note->TrySetSign();
      StartRoutine(IWaitForSeeTheNoteEvidence());
      return TutorialQueueItem::Step<Steps::CheckTheBook>();
    case 8:
      if (ui && ui->tutorialBackground) ui->tutorialBackground->SetActive(true);
      if (ui) ShowButton(ui->dashBoardButton.Get(), true);
      if (ui) PointAt(ui->dashBoardButton.Get(), 1);
      // The world stands still while the evidence is marked, until stage 9 sets the scale back to
      // 1. The game-time wait in IWaitForSeeTheNoteEvidence is over by now, because CheckTheBook
      // is completed only after it.
      GetRuntime().Time().SetTimeScale(0.f);
      if (ui && ui->dashBoardButton) ui->dashBoardButton->onClick.AddListener(this, &TutorialController::FirstDashboardOpen);
      return TutorialQueueItem::Step<Steps::MarkTheEvidence>();
    case 9:
      // This lock and the light block of stage 10 hold through the hunt; stage 13 lifts both.
      SetMainDoorsGhostLock(true);
      StopCursor();
      if (ui && ui->dashBoardButton) ui->dashBoardButton->onClick.RemoveListener(this, &TutorialController::FirstDashboardOpen);
      if (ui) ShowButton(ui->dashBoardButton.Get(), false);
      if (ui && ui->tutorialBackground) ui->tutorialBackground->SetActive(false);
      GetRuntime().Time().SetTimeScale(1.f);
      if (playerUIController && playerUIController->taskViewCanvasGroup) playerUIController->taskViewCanvasGroup->SetAlpha(0.f);
      return TutorialQueueItem::Pause(3.f);
    default:  // 10
      GhostOperatesFirstLightSwitch();
      lightManager->SetBlockForAll(true);
      if (player) player->TryDoPanic();
      return TutorialQueueItem::Pause(2.f);
  }
}

TutorialQueueItem TutorialController::StagesFromTheHunt(int stage) {
  PlayerUI* ui = player ? player->playerUI() : nullptr;
  switch (stage) {
    case 11: {
      // The cast gives null for a window of another class as well as for no window, so both reach
      // the error branch along with a missing button.
      auto* hide = dynamic_cast<PromptWindow*>(windowsManager->Open(WindowType::Hide));
      if (hide && hide->_closeButton()) {
        // This runs at the click, after the stage has returned. It captures only the controller,
        // so the closet and the cinematic are read as they are at that moment, and the controller
        // must outlive the listener.
        hide->_closeButton()->onClick.AddListener([this] {
          Prompt("Hide in the closet");
          SetObjectBlinding(wardrobe.Get(), true, true);
          if (Door* door = wardrobe ? wardrobe->GetComponentInChildren<Door>(true) : nullptr) door->locked = false;
          if (hidingCinematic) hidingCinematic->Activate(false);
        });
      } else {
        GetRuntime().Log().Error("TutorialController: the hiding window has no close button");
      }
      // The base step has an empty task line, so the queue waits here without setting the player a
      // task. Steps are matched by exact class, so completing HideInCloset does not end this one.
      return TutorialQueueItem::Step<Steps::TutorialStep>();
    }
    case 12:
      // The closet's set-up is done by the click handler of stage 11, so this stage only names the
      // step.
      return TutorialQueueItem::Step<Steps::HideInCloset>();
    case 13:
      lightManager->SetBlockForAll(false);
      SetMainDoorsGhostLock(false);
      SetZoneActive(comeOutOfCloset.Get(), true);
      StartRoutine(IWaitForComeOutOfCloset());
      return TutorialQueueItem::Step<Steps::ComeOutOfCloset>();
    case 14:
      if (photoCamera) {
        SetObjectBlinding(&photoCamera->GetGameObject(), true, true);
        photoCamera->SetLock(false);
      }
      StartRoutine(IWaitForTakingCamera());
      return TutorialQueueItem::Step<Steps::TakeTheCamera>();
    case 15:
      if (ui) ShowButton(ui->useButton.Get(), false);
      if (ui) ShowButton(ui->dropButton.Get(), false);
      StartRoutine(IWaitForCallingGhostWithCamera());
      return TutorialQueueItem::Step<Steps::GoToGhostRoomWithCamera>();
    case 16:
      // The block stays up until IWaitForStartLastAttack takes it down as the attack begins.
      SetZoneActive(toiletRoomBlock.Get(), true);
      if (ui && ui->phraseContainer) ui->phraseContainer->SetActive(true);
      PointAt(SwitchButton(), 1);
      if (sh::Button* button = SwitchButton()) {
        // The first call left the switch unpressable; this call needs it again.
        button->SetInteractable(true);
        button->onClick.AddListener(this, &TutorialController::SwitchPressedForLastAttack);
      }
      return TutorialQueueItem::Step<Steps::CallTheGhostWithCamera>();
    case 17:
      return TutorialQueueItem::Step<Steps::KillTheGhost>();
    case 18:
      SetTruckPanel(true);
      if (leaveGamePanel) leaveGamePanel->SetLock(false);
      lightManager->SetBlockForAll(false);
      ClearTruckPanelListeners();
      if (leaveGamePanel)
        leaveGamePanel->onTogled.Add(this, &TutorialController::OnGoneHome);
      return TutorialQueueItem::Step<Steps::GoBackHome>();
    default:  // 19
      SetTruckPanel(false);
      // An empty item: IsStep is false and the pause is 0 seconds.
      return {};
  }
}

// The tutorial never shows the camera configuration, so its camera comes tuned to the tutorial's
// ghost: without that, the last picture could not destroy a ghost whose type is not 50 / 50.
void TutorialController::TuneTheCamera() {
  const GhostProfile* profile = ghost->profile.Get();
  // With no profile or no collector the figures are left as they are.
  if (!profile || !gameDataCollector) return;
  gameDataCollector->UpdateAmplitude(profile->amplitude);
  gameDataCollector->UpdateFrequency(profile->frequency);
}

// These three are members because the events are given an object and a member function; each ends
// just the step its stage returned.
void TutorialController::OnEmfEnabled() { CompleteStep<Steps::EnableEMFDetector>(); }
void TutorialController::OnTruckDoorsOpened() { CompleteStep<Steps::OpenTruckDoors>(); }
void TutorialController::OnGoneHome() { CompleteStep<Steps::GoBackHome>(); }
