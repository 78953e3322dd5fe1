/*
 * Runs the investigation page, from building its slots to locking them after a confirmation. Init
 * reads the ghost data, generates the slots and, if the collector says the journal was confirmed,
 * shows the stored values and locks the page again. Evidence presses lead to
 * CheckSelectedEvidence, which filters the ghost slots; a ghost press sets the pending choice that
 * ConfirmSelection writes to the collector. The confirmation is kept there, so a newly built page
 * can restore it.
 */
#include "mission/tasks_manager.h"

#include <algorithm>
#include <cmath>

#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "mission/evidence_slot.h"
#include "mission/game_data_collector.h"
#include "mission/ghost_slot.h"
#include "platform/core/format.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(TasksManager) {
  SH_INJECT(gameDataCollector);
  SH_INJECT(ghostSync);
  SH_FIELD(fearSlider);
  SH_FIELD(fearValueText);
  SH_FIELD(evidencesField);
  SH_FIELD(ghostsField);
  SH_FIELD(evidenceSlotTemplate);
  SH_FIELD(ghostSlotTemplate);
  SH_FIELD(confirmButton);
  SH_FIELD(amplitudeText);
  SH_FIELD(frequencyText);
  SH_FIELD(audioSource);
}

namespace {
// The tutorial scene is the one with a tutorial controller; it is named by its class.
bool InTutorial(const sh::Scene& scene) {
  // Compares the class name as text, so renaming that class would make this answer false without a
  // build error.
  for (const sh::GameObject* object : scene.AllObjects())
    for (const sh::Component* component : object->GetComponents<sh::Component>())
      if (component->GetClass().Name() == "TutorialController") return true;
  return false;
}

std::vector<EvidenceType> EvidenceTypesOf(const GhostProfile& profile) {
  std::vector<EvidenceType> types;
  // Entries with no evidence assigned are skipped, so the result can be shorter than the profile's
  // list.
  for (const GhostProfile::EvidenceSlot& slot : profile.evidences)
    if (slot.evidence) types.push_back(slot.evidence->evidenceType());
  return types;
}
}  // namespace

void TasksManager::Start() {
  ShowConfirm(false);
  if (confirmButton) confirmButton->onClick.AddListener(this, &TasksManager::ConfirmSelection);
}

void TasksManager::Init() {
  // Falls back to a scene search when injection left the reference empty.
  if (!ghostSync) ghostSync = GetScene().FindObjectOfType<GhostSync>();
  if (!gameDataCollector) gameDataCollector = GetScene().FindObjectOfType<GameDataCollector>();
  if (!ghostSync) GetRuntime().Log().Error("TasksManager: there is no GhostSync; the journal lists no ghost");
  if (ghostSync) {
    availableGhosts = InTutorial(GetScene()) ? ghostSync->availableGhostProfilesWithTutorial
                                             : ghostSync->availableGhostProfiles;
    fearValue = ghostSync->fearValue;
  }
  // Fear is a whole percentage and the slider takes a fraction: 37 becomes 0.37, and the text
  // below turns it back into "37%". Setting it without notifying keeps the slider's change
  // listeners out of this.
  if (fearSlider) fearSlider->SetValueWithoutNotify(static_cast<float>(fearValue) / 100.f);
  const float shown = fearSlider ? fearSlider->Value() : static_cast<float>(fearValue) / 100.f;
  // Rounds instead of truncating, since a float product slightly under a whole number would
  // otherwise show one percent less.
  if (fearValueText) fearValueText->SetText(sh::Format("{0}%", static_cast<int>(std::lround(shown * 100.f))));
  GenerateSlots();
  // Has to follow GenerateSlots, because LockSlots walks the lists filled there.
  if (gameDataCollector && gameDataCollector->IsGhostConfirmed) {
    ShowStoredValues();
    LockSlots();
    ShowConfirm(false);
  }
}

void TasksManager::GenerateSlots() {
  if (evidenceSlotTemplate) {
    // Casts each index to the enum, which relies on the evidence types being numbered from 0
    // without gaps.
    for (int type = 0; type < static_cast<int>(sh::EnumNames<EvidenceType>::names.size()); ++type) {
      auto& slot = GetScene().Instantiate(*evidenceSlotTemplate, evidencesField.Get());
      slot.Init(gameDataCollector.Get(), static_cast<EvidenceType>(type));
      slot.onClicked.Add(this, &TasksManager::CheckSelectedEvidence);
      evidenceSlots.emplace_back(&slot);
    }
    // The template is a live object in the scene; it goes once the copies exist, so it does not
    // stay as an extra slot.
    GetScene().DestroyImmediate(evidenceSlotTemplate->GetGameObject());
  }
  if (ghostSlotTemplate) {
    for (GhostProfile* profile : availableGhosts) {
      auto& slot = GetScene().Instantiate(*ghostSlotTemplate, ghostsField.Get());
      slot.Init(gameDataCollector.Get(), profile);
      slot.onClicked.Add(this, [this](GhostSlot* clicked) {
        selectedGhost = clicked ? clicked->ghostProfile.Get() : nullptr;
        ShowConfirm(true);
      });
      ghostSlots.emplace_back(&slot);
    }
    GetScene().DestroyImmediate(ghostSlotTemplate->GetGameObject());
  }
  // Restored marks raise no event during Init, so the filter is run once by hand, after both lists
  // are complete.
  CheckSelectedEvidence();
}

void TasksManager::CheckSelectedEvidence() {
  for (const sh::Ref<GhostSlot>& ghost : ghostSlots) {
    if (!ghost || !ghost->ghostProfile) continue;
    const std::vector<EvidenceType> types = EvidenceTypesOf(*ghost->ghostProfile);
    // Each pass starts from unblocked, so removing a mark frees the types it alone ruled out.
    // Their earlier choice is not restored.
    ghost->SetBlocked(false);
    for (const sh::Ref<EvidenceSlot>& evidence : evidenceSlots) {
      if (!evidence || !evidence->isSelected) continue;
      // One marked evidence the type lacks is enough to block it. With Radio and Sign marked, a
      // type leaving Radio, EMFReader and HandPrints passes on Radio and is blocked on Sign.
      if (std::find(types.begin(), types.end(), evidence->evidence) != types.end()) continue;
      ghost->SetBlocked(true);
      // Passing true for isOutsideInvoked keeps onClicked silent; otherwise the slot's listener
      // would take the ruled-out type as the pending choice and show the confirm button.
      ghost->SetSelected(false, true);
    }
  }
}

void TasksManager::ConfirmSelection() {
  // Without a pending ghost or a collector nothing is changed, and the page stays open.
  if (!selectedGhost || !gameDataCollector) return;
  gameDataCollector->IsGhostConfirmed = true;
  // Stored before ShowStoredValues, which reads the collector and not the pending ghost; a page
  // restored by Init has no pending ghost to read.
  gameDataCollector->StoredAmplitude = selectedGhost->amplitude;
  gameDataCollector->StoredFrequency = selectedGhost->frequency;
  ShowStoredValues();
  ShowConfirm(false);
  LockSlots();
  if (audioSource) audioSource->Play();
  isGhostConfirmed = true;
}

void TasksManager::UnSelectOtherGhosts(GhostSlot* targetSlot) {
  for (const sh::Ref<GhostSlot>& ghost : ghostSlots)
    if (ghost && (!targetSlot || ghost->ghostName() != targetSlot->ghostName())) ghost->SetSelected(false, true);
  selectedGhost = nullptr;
  ShowConfirm(false);
}

EvidenceSlot* TasksManager::SlotFor(int evidenceType) const {
  for (const sh::Ref<EvidenceSlot>& slot : evidenceSlots)
    if (slot && static_cast<int>(slot->evidence) == evidenceType) return slot.Get();
  return nullptr;
}

GhostSlot* TasksManager::SlotNamed(const std::string& ghostName) const {
  for (const sh::Ref<GhostSlot>& slot : ghostSlots)
    if (slot && slot->ghostName() == ghostName) return slot.Get();
  return nullptr;
}

void TasksManager::LockSlots() {
  for (const sh::Ref<EvidenceSlot>& slot : evidenceSlots)
    if (slot) slot->Lock();
  for (const sh::Ref<GhostSlot>& slot : ghostSlots)
    if (slot) slot->Lock();
}

void TasksManager::ShowConfirm(bool shown) {
  // Switches the whole button object on or off, so a hidden confirmation cannot be pressed.
  if (confirmButton) confirmButton->GetGameObject().SetActive(shown);
}

void TasksManager::ShowStoredValues() {
  if (!gameDataCollector) return;
  if (amplitudeText) amplitudeText->SetText(sh::Format("Amplitude: {0}", gameDataCollector->StoredAmplitude));
  if (frequencyText) frequencyText->SetText(sh::Format("Frequency: {0}", gameDataCollector->StoredFrequency));
}
