// The tutorial's waiting routines and button handlers: each waits for what the player must do,
// then completes its step.
#include "ghost/ghost.h"
#include "platform/core/runtime.h"
#include "ghost/ghost_presenter.h"
#include "location/door.h"
#include "location/light_manager.h"
#include "platform/physics/collider.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"
#include "player/player_ui.h"
#include "tools/emf_reader.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tutorial/take_picture_cinematic.h"
#include "tutorial/tutorial_controller.h"

namespace Steps = TutorialSteps;

sh::Routine TutorialController::IWaitForEMFTaken() {
  // The null test has to come first: with no detector, an empty hand would compare equal to it and
  // the step would end at once.
  co_await sh::WaitUntil([this] { return emfReader && CurrentTool() == emfReader.Get(); });
  CompleteStep<Steps::TakeEMFDetector>();
}

sh::Routine TutorialController::IWaitForFindingGhost() {
  co_await sh::WaitUntil([this] { return PlayerAndGhostInOneRoom(); });
  CompleteStep<Steps::FindTheGhostRoom>();
}

sh::Routine TutorialController::IWaitForPlayerIsNearToolTable() {
  co_await sh::WaitUntil([this] { return PlayerInside(toolsTableBounds.Get()); });
  SetZoneActive(toolsTableBounds.Get(), false);
  PlayerUI* ui = player ? player->playerUI() : nullptr;
  if (ui) ShowButton(ui->dropButton.Get(), true);
  if (ui) PointAt(ui->dropButton.Get(), 1);
  // An empty hand is taken to mean that the detector was put down. Only then are the locks
  // swapped, the detector's on and the note's off, so the note is the next tool to take.
  co_await sh::WaitUntil([this] { return CurrentTool() == nullptr; });
  StopCursor();
  if (emfReader) emfReader->SetLock(true);
  if (note) note->SetLock(false);
  co_await sh::WaitUntil([this] { return note && CurrentTool() == note.Get(); });
  CompleteStep<Steps::TakeTheNotebook>();
}

sh::Routine TutorialController::IWaitForPlayerWithNoteInGhostRoom() {
  co_await sh::WaitUntil([this] { return PlayerInside(dropNoteBounds.Get()); });
  SetZoneActive(dropNoteBounds.Get(), false);
  PlayerUI* ui = player ? player->playerUI() : nullptr;
  if (ui) ShowButton(ui->dropButton.Get(), true);
  if (ui) PointAt(ui->dropButton.Get(), 1);
  // The drop button appears only after the zone was entered, so a hand emptied now counts as the
  // note dropped in the ghost room. The note is then locked to stay there.
  co_await sh::WaitUntil([this] { return CurrentTool() == nullptr; });
  if (note) note->SetLock(true);
  CompleteStep<Steps::DropTheNote>();
}

void TutorialController::FirstPhraseSaid() {
  sh::Button* switchButton = SwitchButton();
  // One press is enough, so the switch is disabled and its listener removed; stage 16 makes it
  // pressable again for the second call.
  if (switchButton) switchButton->SetInteractable(false);
  PointAt(PhraseButton(0), 1);
  if (switchButton) switchButton->onClick.RemoveListener(this, &TutorialController::FirstPhraseSaid);
  if (sh::Button* first = PhraseButton(0)) first->onClick.AddListener(this, &TutorialController::StartFirstPhrase);
}

void TutorialController::StartFirstPhrase() {
  // Removed before the routine starts, so a second click cannot start a second one.
  if (sh::Button* first = PhraseButton(0)) first->onClick.RemoveListener(this, &TutorialController::StartFirstPhrase);
  StartRoutine(IFirstPhraseSaid());
}

sh::Routine TutorialController::IFirstPhraseSaid() {
  // The step ends before the first wait, so the queue can enter stage 7 while this routine is
  // still putting the phrase panel away over the next 0.75 + 0.5 = 1.25 real seconds.
  CompleteStep<Steps::CallTheGhost>();
  if (sh::Button* switchButton = SwitchButton()) switchButton->SetInteractable(false);
  co_await sh::WaitRealSeconds(0.75f);
  if (phraseContainer) phraseContainer->Switch();
  co_await sh::WaitRealSeconds(0.5f);
  if (PlayerUI* ui = player ? player->playerUI() : nullptr; ui && ui->phraseContainer) ui->phraseContainer->SetActive(false);
  // At normal speed stage 8 points at the dashboard button no sooner than 0.75 + 4 = 4.75 seconds
  // after stage 7 begins, so this stop, at 1.25 seconds, does not take that pointer away.
  StopCursor();
}

sh::Routine TutorialController::IWaitForSeeTheNoteEvidence() {
  co_await sh::WaitUntil([this] {
    PlayerUI* ui = player ? player->playerUI() : nullptr;
    return ui && dynamic_cast<Note*>(ui->focusedTool.Get()) != nullptr;
  });
  co_await sh::WaitRealSeconds(0.75f);
  Prompt("The ghost wrote in the notebook. You got the evidence!");
  // Unlike the real-time wait above, this one runs on game time and stands still while the time
  // scale is 0.
  co_await sh::WaitSeconds(4.f);
  CompleteStep<Steps::CheckTheBook>();
}

sh::Routine TutorialController::IWaitForComeOutOfCloset() {
  co_await sh::WaitUntil([this] { return PlayerInside(comeOutOfCloset.Get()); });
  SetZoneActive(comeOutOfCloset.Get(), false);
  CompleteStep<Steps::ComeOutOfCloset>();
}

sh::Routine TutorialController::IWaitForTakingCamera() {
  // Any photo camera in hand will do, where the detector and the note are compared with one
  // particular object. An empty hand casts to null and keeps the wait going.
  co_await sh::WaitUntil([this] { return dynamic_cast<PhotoCamera*>(CurrentTool()) != nullptr; });
  if (photoCamera) SetObjectBlinding(&photoCamera->GetGameObject(), true, false);
  CompleteStep<Steps::TakeTheCamera>();
}

sh::Routine TutorialController::IWaitForCallingGhostWithCamera() {
  co_await sh::WaitUntil([this] { return PlayerAndGhostInOneRoom(); });
  if (toiletDoor) toiletDoor->locked = true;
  CompleteStep<Steps::GoToGhostRoomWithCamera>();
}

void TutorialController::SwitchPressedForLastAttack() {
  if (sh::Button* switchButton = SwitchButton())
    switchButton->onClick.RemoveListener(this, &TutorialController::SwitchPressedForLastAttack);
  if (sh::Button* first = PhraseButton(0)) first->SetInteractable(false);
  PointAt(PhraseButton(1), 1);
  if (sh::Button* second = PhraseButton(1)) second->onClick.AddListener(this, &TutorialController::StartLastAttack);
}

void TutorialController::StartLastAttack() {
  // As in StartFirstPhrase, the listener goes first so that the attack cannot be started twice.
  if (sh::Button* second = PhraseButton(1)) second->onClick.RemoveListener(this, &TutorialController::StartLastAttack);
  StartRoutine(IWaitForStartLastAttack());
}

// The lights, the panic and the prompt come 0.5 + 0.1 + 0.5 = 1.1 real seconds after the click,
// whatever the time scale is.
sh::Routine TutorialController::IWaitForStartLastAttack() {
  StopCursor();
  co_await sh::WaitRealSeconds(0.5f);
  if (phraseContainer) phraseContainer->Switch();
  co_await sh::WaitRealSeconds(0.1f);
  if (PlayerUI* ui = player ? player->playerUI() : nullptr; ui && ui->phraseContainer) ui->phraseContainer->SetActive(false);
  co_await sh::WaitRealSeconds(0.5f);
  GhostOperatesFirstLightSwitch();
  // Stage 18 lifts this block when the player is sent home.
  lightManager->SetBlockForAll(true);
  if (player) player->TryDoPanic();
  Prompt("RUN!");
  // The block from stage 16 has to be gone before the player is told to run.
  SetZoneActive(toiletRoomBlock.Get(), false);
  if (takePictureCinematic) {
    // The cinematic's injected references are filled before Activate can use them. This first run
    // passes false; the revival after a death passes true.
    injector.Inject(takePictureCinematic.Get());
    takePictureCinematic->Activate(false);
  }
}
