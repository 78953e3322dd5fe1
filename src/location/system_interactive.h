#pragma once
// The house's interactable objects on the network. Every player's use, the ghost's throws and the
// hidden door's activation travel as remote calls naming the object's id, through this object's own
// NetView, to every peer; each peer then acts on its own copy. Ids that match nothing are ignored.

#include <vector>

#include "platform/netview/net_behaviour.h"

class InteractableObject;

class SystemInteractive : public sh::NetBehaviour {
  SH_CLASS(SystemInteractive, sh::NetBehaviour)

  // Every interactable object of the scene, in scene order (collected by Init).
  std::vector<sh::Ref<InteractableObject>> allInteractableObjects;

  // Collects the objects and sends each one's use on to every peer.
  void Init();
  void DoSyncAction(InteractableObject& io);
  // The ghost's side: marks a hidden door active (or not) on every peer.
  void ActivateSecretDoor(int doorId, bool isActive);
  // The ghost's side: throws the item on every peer.
  void TriggerThrow(int itemId);

  // Remote calls.
  void SyncAction(int id);
  void SyncSecretDoorState(int doorId, bool isActive);
  void SyncThrow(int itemId);

  // The first object with this id, in scene order; null if none.
  InteractableObject* Find(int id) const;
};
