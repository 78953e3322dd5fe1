#pragma once
// The tutorial's guide through the journal's first opening: every control is locked but the one
// the tutorial points at, in turn "EMF Red", "Ghost Writing", the ghost in the house and the close
// button; each waits for one press. The guide's listeners run after the slots' own, so its
// blocking wins over the evidence filter of the same press.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"

class Dashboard;
class EvidenceSlot;
class GhostSlot;
class GhostSync;
class PlayerUIController;
class TasksManager;

class DashboardController : public sh::Behaviour {
  SH_CLASS(DashboardController, sh::Behaviour)

  // Injected.
  sh::Ref<PlayerUIController> playerUIController;
  sh::Ref<GhostSync> ghostSync;
  // Raised when the guided journal closes: the tutorial's step of marking the evidence is done.
  sh::Event<> onMarkedTheEvidence;

  sh::Ref<Dashboard> dashboard;
  sh::Ref<TasksManager> tasksManager;
  std::vector<sh::Ref<sh::Button>> allButtons;

  // Takes the journal on this object, its tasks page and every active button below it.
  void Init();
  // Locks everything and opens the "EMF Red" toggle.
  void FirstOpen();

 private:
  void BlockEverySlot();
  void BlockGhosts();
  void Open(EvidenceSlot& slot);
  void PointAt(const sh::Button* button);
  void OnEmfMarked();
  void OnWritingMarked();
  void OnGhostChosen();
  void OnClosed();

  sh::Ref<GhostSlot> guidedGhost_;
  int step_ = 0;
};
