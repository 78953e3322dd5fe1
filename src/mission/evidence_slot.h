#pragma once
// One evidence toggle of the journal: its name, a marked and an unmarked panel (each with its
// button: the one on the marked panel unmarks), and a block panel laid over it by the tutorial.

#include "core/game_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class GameDataCollector;

class EvidenceSlot : public sh::Behaviour {
  SH_CLASS(EvidenceSlot, sh::Behaviour)

  // Raised by a player's toggle once the slot is set up.
  sh::Event<> onClicked;
  // Authored.
  sh::Ref<sh::Text> evidenceNameText;
  sh::Ref<sh::GameObject> blockPanel;
  sh::Ref<sh::GameObject> selectedIcon;
  sh::Ref<sh::GameObject> unselectedIcon;
  sh::Ref<sh::GameObject> selectedPanel;
  sh::Ref<sh::GameObject> unselectedPanel;
  // Taken from the panels.
  sh::Ref<sh::Button> selectButton;    // on the marked panel: unmarks
  sh::Ref<sh::Button> unselectButton;  // on the unmarked panel: marks
  sh::Ref<GameDataCollector> gameDataCollector;
  bool isWindowOpened = false;
  bool isSelected = false;
  EvidenceType evidence = EvidenceType::EMFReader;

  std::string evidenceName() const;

  // Marked when the collector's list holds the type; no event for that.
  void Init(GameDataCollector* collector, EvidenceType evidenceType);
  void SetSelected(bool selected);
  void SetBlock(bool isBlocked);
  // The toggles stop answering (a confirmed journal).
  void Lock();
};
