#pragma once
// One ghost type of the journal: its name, a chosen and an unchosen panel (stars), and a block
// panel shown while the marked evidence rules the type out.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class GameDataCollector;
class GhostProfile;

class GhostSlot : public sh::Behaviour {
  SH_CLASS(GhostSlot, sh::Behaviour)

  // Raised with the slot by a player's press once it is set up.
  sh::Event<GhostSlot*> onClicked;
  // Authored.
  sh::Ref<sh::Text> ghostNameText;
  sh::Ref<sh::GameObject> blockPanel;
  sh::Ref<sh::GameObject> selectedIcon;
  sh::Ref<sh::GameObject> unselectedIcon;
  sh::Ref<sh::GameObject> selectedPanel;
  sh::Ref<sh::GameObject> unselectedPanel;
  // Taken from the panels.
  sh::Ref<sh::Button> selectButton;    // on the chosen panel: unchooses
  sh::Ref<sh::Button> unselectButton;  // on the unchosen panel: chooses
  bool isWindowOpened = false;
  bool isSelected = false;
  sh::Ref<GhostProfile> ghostProfile;

  std::string ghostName() const;

  // Chosen when the collector's chosen ghost has this profile's name; no event for that.
  void Init(GameDataCollector* collector, GhostProfile* profile);
  // `isOutsideInvoked`: the journal itself changes the slot, so no event.
  void SetSelected(bool selected, bool isOutsideInvoked);
  void SetBlocked(bool isBlocked);
  bool IsBlocked() const;
  void Lock();
};
