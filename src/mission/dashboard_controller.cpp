/*
 * Leads the player through a first use of the journal, one control at a time: the EMFReader slot,
 * the Sign slot, the slot of the ghost in the house, then the close button. step_ holds the
 * progress, and each handler acts only at its own step, locks what was just used, opens the next
 * control and moves the cursor to it. Init has to run before FirstOpen, because it finds the tasks
 * page and the buttons that FirstOpen locks.
 */
#include "mission/dashboard_controller.h"

#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "mission/dashboard.h"
#include "mission/evidence_slot.h"
#include "mission/ghost_slot.h"
#include "mission/tasks_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_ui_controller.h"

SH_DESCRIBE(DashboardController) {
  SH_INJECT(playerUIController);
  SH_INJECT(ghostSync);
}

namespace {
void SetInteractable(const sh::Ref<sh::Button>& button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}
}  // namespace

void DashboardController::Init() {
  dashboard = GetComponent<Dashboard>();
  tasksManager = GetComponentInChildren<TasksManager>(true);
  // Emptied first so that a second Init does not list buttons twice.
  allButtons.clear();
  for (sh::Button* button : GetComponentsInChildren<sh::Button>()) allButtons.emplace_back(button);
  if (!ghostSync) ghostSync = GetScene().FindObjectOfType<GhostSync>();
  if (!dashboard || !tasksManager) GetRuntime().Log().Error("DashboardController '{0}' is not on a journal", Name());
}

void DashboardController::FirstOpen() {
  if (!tasksManager) return;
  // Everything is locked before the one slot is opened; in the other order the locking would undo
  // Open.
  for (const sh::Ref<sh::Button>& button : allButtons) SetInteractable(button, false);
  BlockEverySlot();
  EvidenceSlot* emf = tasksManager->SlotFor(static_cast<int>(EvidenceType::EMFReader));
  if (!emf) return;
  Open(*emf);
  step_ = 1;
  // The guide takes a press of unselectButton, despite its name, as the slot being marked.
  if (emf->unselectButton) emf->unselectButton->onClick.Add(this, [this] { OnEmfMarked(); });
}

void DashboardController::OnEmfMarked() {
  // The listener stays on the button after the step is done, so this test is what makes later
  // presses do nothing.
  if (step_ != 1) return;
  BlockGhosts();
  EvidenceSlot* emf = tasksManager->SlotFor(static_cast<int>(EvidenceType::EMFReader));
  if (emf) emf->SetBlock(true);
  EvidenceSlot* writing = tasksManager->SlotFor(static_cast<int>(EvidenceType::Sign));
  if (!writing) return;
  Open(*writing);
  step_ = 2;
  if (writing->unselectButton) writing->unselectButton->onClick.Add(this, [this] { OnWritingMarked(); });
}

void DashboardController::OnWritingMarked() {
  if (step_ != 2) return;
  if (EvidenceSlot* writing = tasksManager->SlotFor(static_cast<int>(EvidenceType::Sign))) writing->SetBlock(true);
  BlockGhosts();
  const GhostProfile* current = ghostSync ? ghostSync->currentProfile.Get() : nullptr;
  // The slot is matched by the current profile's name. Without a GhostSync, a profile or a
  // matching slot, the step stays at 2 and no ghost is opened.
  GhostSlot* ghost = current ? tasksManager->SlotNamed(current->name) : nullptr;
  if (!ghost) {
    GetRuntime().Log().Warning("DashboardController: the journal lists no slot for the ghost in the house");
    return;
  }
  guidedGhost_ = ghost;
  // FirstOpen both blocked the slots and disabled the collected buttons, so both locks have to be
  // lifted, as Open does for evidence.
  ghost->SetBlocked(false);
  SetInteractable(ghost->unselectButton, true);
  PointAt(ghost->unselectButton.Get());
  step_ = 3;
  if (ghost->unselectButton) ghost->unselectButton->onClick.Add(this, [this] { OnGhostChosen(); });
}

void DashboardController::OnGhostChosen() {
  if (step_ != 3) return;
  // The slot was remembered in the previous step so that the choice can be locked here without
  // looking up the profile again.
  if (guidedGhost_) guidedGhost_->SetBlocked(true);
  sh::Button* close = dashboard ? dashboard->CloseControl() : nullptr;
  if (!close) return;
  close->SetInteractable(true);
  PointAt(close);
  step_ = 4;
  // The journal's own close listener was added first: the marks are written back before this runs.
  close->onClick.AddListener([this] { OnClosed(); });
}

void DashboardController::OnClosed() {
  if (step_ != 4) return;
  // No handler accepts step 5, so further closings raise nothing.
  step_ = 5;
  PointAt(nullptr);
  onMarkedTheEvidence.Raise();
}

void DashboardController::BlockEverySlot() {
  for (const sh::Ref<EvidenceSlot>& slot : tasksManager->evidenceSlots)
    if (slot) slot->SetBlock(true);
  BlockGhosts();
}

void DashboardController::BlockGhosts() {
  for (const sh::Ref<GhostSlot>& slot : tasksManager->ghostSlots)
    if (slot) slot->SetBlocked(true);
}

void DashboardController::Open(EvidenceSlot& slot) {
  slot.SetBlock(false);
  SetInteractable(slot.selectButton, true);
  SetInteractable(slot.unselectButton, true);
  PointAt(slot.unselectButton.Get());
}

// A null button passes a null target on, which OnClosed uses once there is nothing left to point
// at.
void DashboardController::PointAt(const sh::Button* button) {
  if (playerUIController) playerUIController->PointCursorAt(button ? &button->GetTransform() : nullptr);
}
