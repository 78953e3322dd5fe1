#include "location/system_interactive.h"

#include "location/door.h"
#include "location/interactable_object.h"
#include "location/throwable_item.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

SH_DESCRIBE(SystemInteractive) {
  SH_METHOD(SyncAction);
  // Only the ghost opens the hidden door and throws things, and the ghost runs on the host.
  SH_HOST_METHOD(SyncSecretDoorState);
  SH_HOST_METHOD(SyncThrow);
}

namespace {
// The first object of `objects` with this id that is a T (and passes `fits`), in list order.
template <typename T, typename Fits>
T* FirstWithId(const std::vector<sh::Ref<InteractableObject>>& objects, int id, Fits fits) {
  for (const sh::Ref<InteractableObject>& object : objects) {
    auto* typed = dynamic_cast<T*>(object.Get());
    if (typed && typed->id() == id && fits(*typed)) return typed;
  }
  return nullptr;
}
}  // namespace

void SystemInteractive::Init() {
  if (!View()) GetRuntime().Log().Error("SystemInteractive '{0}' has no NetView; uses reach no peer", Name());
  allInteractableObjects.clear();
  for (InteractableObject* object : GetScene().FindObjectsOfType<InteractableObject>()) {
    allInteractableObjects.emplace_back(object);
    object->onInteract.Remove(this, &SystemInteractive::DoSyncAction);  // a second Init adds no second send
    object->onInteract.Add(this, &SystemInteractive::DoSyncAction);
  }
}

void SystemInteractive::DoSyncAction(InteractableObject& io) {
  Rpc(&SystemInteractive::SyncAction, sh::NetTarget::All, io.id());
}

void SystemInteractive::ActivateSecretDoor(int doorId, bool isActive) {
  Rpc(&SystemInteractive::SyncSecretDoorState, sh::NetTarget::All, doorId, isActive);
}

void SystemInteractive::TriggerThrow(int itemId) { Rpc(&SystemInteractive::SyncThrow, sh::NetTarget::All, itemId); }

InteractableObject* SystemInteractive::Find(int id) const {
  return FirstWithId<InteractableObject>(allInteractableObjects, id, [](const InteractableObject&) { return true; });
}

void SystemInteractive::SyncAction(int id) {
  if (InteractableObject* object = Find(id)) object->Action(false);
}

void SystemInteractive::SyncSecretDoorState(int doorId, bool isActive) {
  Door* door = FirstWithId<Door>(allInteractableObjects, doorId, [](const Door& d) { return d.isSecretDoor; });
  if (!door) {
    GetRuntime().Log().Warning("Secret door sync: no hidden door has ID={0}", doorId);
    return;
  }
  door->isActive = isActive;
  // Every peer's player walks in, not only the host's.
  if (sh::Collider* collider = door->GetComponent<sh::Collider>()) collider->SetEnabled(!isActive);
  GetRuntime().Log().Info("Secret door sync: ID={0}, isActive={1}", doorId, isActive);
}

void SystemInteractive::SyncThrow(int itemId) {
  auto any = [](const ThrowableItem&) { return true; };
  if (ThrowableItem* item = FirstWithId<ThrowableItem>(allInteractableObjects, itemId, any)) item->Action(true);
}
