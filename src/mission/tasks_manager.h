#pragma once
// The journal's investigation page: the ghost's fear, one toggle per evidence type, one per ghost
// type still possible, and the confirmation that reveals the chosen type's amplitude and
// frequency. Marking evidence blocks every ghost type that does not leave it.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class EvidenceSlot;
class GameDataCollector;
class GhostProfile;
class GhostSlot;
class GhostSync;

class TasksManager : public sh::Behaviour {
  SH_CLASS(TasksManager, sh::Behaviour)

  // Injected.
  sh::Ref<GameDataCollector> gameDataCollector;
  sh::Ref<GhostSync> ghostSync;
  // Authored.
  sh::Ref<sh::Slider> fearSlider;
  sh::Ref<sh::Text> fearValueText;
  sh::Ref<sh::Transform> evidencesField;
  sh::Ref<sh::Transform> ghostsField;
  sh::Ref<EvidenceSlot> evidenceSlotTemplate;
  sh::Ref<GhostSlot> ghostSlotTemplate;
  sh::Ref<sh::Button> confirmButton;
  sh::Ref<sh::Text> amplitudeText;
  sh::Ref<sh::Text> frequencyText;
  sh::Ref<sh::AudioSource> audioSource;

  std::vector<GhostProfile*> availableGhosts;
  int fearValue = 0;
  sh::Ref<GhostProfile> selectedGhost;  // the pending choice
  bool isGhostConfirmed = false;
  std::vector<sh::Ref<EvidenceSlot>> evidenceSlots;
  std::vector<sh::Ref<GhostSlot>> ghostSlots;

  // Every opening: the ghost list, the fear meter, the slots, and a confirmed journal's lock.
  void Init();
  void ConfirmSelection();
  // Opens each ghost slot, then blocks and unchooses those lacking a marked evidence.
  void CheckSelectedEvidence();
  // Every other ghost slot unchosen (no event); no pending ghost; the confirm button hidden.
  void UnSelectOtherGhosts(GhostSlot* targetSlot);
  EvidenceSlot* SlotFor(int evidenceType) const;
  GhostSlot* SlotNamed(const std::string& ghostName) const;

 protected:
  void Start() override;

 private:
  void GenerateSlots();
  void LockSlots();
  void ShowConfirm(bool shown);
  void ShowStoredValues();
};
