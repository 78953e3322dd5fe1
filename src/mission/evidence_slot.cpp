/*
 * Holds the marked state of one evidence toggle and shows it by switching two panel and icon
 * pairs. Init reads the starting state from the collector's list, and each panel's button then
 * flips it through SetSelected, which raises onClicked. The slot only reads the collector;
 * listeners of the event act on isSelected.
 */
#include "mission/evidence_slot.h"

#include <algorithm>

#include "mission/game_data_collector.h"
#include "mission/slot_panels.h"

SH_DESCRIBE(EvidenceSlot) {
  SH_FIELD(evidenceNameText);
  SH_FIELD(blockPanel);
  SH_FIELD(selectedIcon);
  SH_FIELD(unselectedIcon);
  SH_FIELD(selectedPanel);
  SH_FIELD(unselectedPanel);
}

std::string EvidenceSlot::evidenceName() const {
  if (!gameDataCollector) return std::string(NameOf(evidence));
  const auto found = gameDataCollector->evidenceToString.find(evidence);
  return found == gameDataCollector->evidenceToString.end() ? std::string(NameOf(evidence)) : found->second;
}

void EvidenceSlot::Init(GameDataCollector* collector, EvidenceType evidenceType) {
  gameDataCollector = collector;
  evidence = evidenceType;
  if (evidenceNameText) evidenceNameText->SetText(evidenceName());
  selectButton = slot_panels::ButtonOn(selectedPanel);
  unselectButton = slot_panels::ButtonOn(unselectedPanel);
  // Without a collector the list is empty, so the slot starts unmarked.
  const std::vector<EvidenceType>& marked = collector ? collector->selectedEvidences() : std::vector<EvidenceType>{};
  isSelected = std::find(marked.begin(), marked.end(), evidenceType) != marked.end();
  if (selectButton) selectButton->onClick.Add(this, [this] { SetSelected(false); });
  if (unselectButton) unselectButton->onClick.Add(this, [this] { SetSelected(true); });
  // Runs while isWindowOpened is still false on a first Init, so restoring a mark draws the panels
  // without raising onClicked.
  SetSelected(isSelected);
  isWindowOpened = true;
}

void EvidenceSlot::SetSelected(bool selected) {
  isSelected = selected;
  slot_panels::Show(selectedPanel, selected);
  slot_panels::Show(selectedIcon, selected);
  slot_panels::Show(unselectedPanel, !selected);
  slot_panels::Show(unselectedIcon, !selected);
  // Comes last, so listeners already find the new isSelected and panels.
  if (isWindowOpened) onClicked.Raise();
}

void EvidenceSlot::SetBlock(bool isBlocked) { slot_panels::Show(blockPanel, isBlocked); }

void EvidenceSlot::Lock() { slot_panels::Lock(GetTransform(), {"UnSelectPanel", "SelectPanel"}); }
