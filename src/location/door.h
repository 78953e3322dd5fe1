#pragma once
// A door, a wardrobe door or the hidden door of the exorcism room. The Door object is its hinge:
// closed, its local rotation is the identity; a swing turns it 90 degrees about its vertical axis
// (-90 when `mirror` is set) along `animation`, in 1 s for a player and 0.1 s for the ghost. A new
// action while it swings starts a new swing from where it is. A hidden door ignores players and
// opens only once the ghost's secret-room phase has made it active on every peer.

#include <string>

#include "location/interactable_object.h"
#include "platform/core/math.h"

class Door : public InteractableObject {
  SH_CLASS(Door, InteractableObject)

  // Authored.
  bool isSecretDoor = false;
  sh::AnimationCurve animation;  // progress (0 closed .. 1 open) over the swing's time (0..1)
  bool mirror = false;
  bool isWardrobe = false;

  // State.
  bool isActive = true;   // a hidden door can be used only while active
  bool isOpened = false;  // starts closed
  bool locked = false;    // set by the ghost and the tutorial

  // A main door of the house (authored as "isMain").
  bool main() const { return isMain_; }
  bool isLocked() const override { return locked; }
  // "" for a hidden door, else "Door locked", "Close door" or "Open door".
  std::string objectName() const override;
  void InformToAct() override;
  void Action(bool ghost) override;
  bool IsSwinging() const { return static_cast<bool>(swing_); }

  // The ghost closes the door if it is open, then sets the lock.
  void GhostSetLock(bool isLocked);
  // Only for a hidden door: unlocks it, makes it active on every peer and switches its collider
  // off here (the ghost's secret-room phase calls it on the host).
  void ActivateSecretDoor();

 private:
  sh::Routine ISwing(bool wasOpened, bool ghost);

  bool isMain_ = false;
  sh::RoutineHandle swing_;
};
