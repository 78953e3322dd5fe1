/*
 * Holds the chosen state of one ghost type and shows it by switching panels and icons. Init binds
 * the profile and restores an earlier choice from the collector; after that the two buttons call
 * SetSelected, which passes the slot itself to onClicked. Blocking is a separate state, kept only
 * in the block panel's visibility.
 */
#include "mission/ghost_slot.h"

#include "ghost/ghost_profile.h"
#include "mission/game_data_collector.h"
#include "mission/slot_panels.h"

SH_DESCRIBE(GhostSlot) {
  SH_FIELD(ghostNameText);
  SH_FIELD(blockPanel);
  SH_FIELD(selectedIcon);
  SH_FIELD(unselectedIcon);
  SH_FIELD(selectedPanel);
  SH_FIELD(unselectedPanel);
}

std::string GhostSlot::ghostName() const { return ghostProfile ? ghostProfile->name : std::string(); }

void GhostSlot::Init(GameDataCollector* collector, GhostProfile* profile) {
  ghostProfile = profile;
  if (ghostNameText) ghostNameText->SetText(ghostName());
  selectButton = slot_panels::ButtonOn(selectedPanel);
  unselectButton = slot_panels::ButtonOn(unselectedPanel);
  // An empty choice equals no name, so the slot starts unchosen; so does one without a collector
  // or profile.
  isSelected = collector && profile && collector->selectedGhost == profile->name;
  if (selectButton) selectButton->onClick.Add(this, [this] { SetSelected(false, false); });
  if (unselectButton) unselectButton->onClick.Add(this, [this] { SetSelected(true, false); });
  // No event comes from this call on a first Init, because isWindowOpened is set only afterwards.
  SetSelected(isSelected, false);
  isWindowOpened = true;
}

void GhostSlot::SetSelected(bool selected, bool isOutsideInvoked) {
  isSelected = selected;
  slot_panels::Show(selectedPanel, selected);
  slot_panels::Show(selectedIcon, selected);
  slot_panels::Show(unselectedPanel, !selected);
  slot_panels::Show(unselectedIcon, !selected);
  if (isWindowOpened && !isOutsideInvoked) onClicked.Raise(this);
}

void GhostSlot::SetBlocked(bool isBlocked) { slot_panels::Show(blockPanel, isBlocked); }

// A slot without a block panel reports false, even after SetBlocked(true).
bool GhostSlot::IsBlocked() const { return blockPanel && blockPanel->ActiveSelf(); }

void GhostSlot::Lock() { slot_panels::Lock(GetTransform(), {"Star Filled", "Star"}); }
