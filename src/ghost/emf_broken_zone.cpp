/*
 * Polls whether the reader's position lies in the collider's bounds and switches its broken status
 * at each crossing. Ghost calls Init once during set-up, then Activate and Deactivate's equivalent
 * around hunts.
 */
#include "ghost/emf_broken_zone.h"

#include "platform/core/scene.h"
#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"
#include "platform/physics/collider.h"
#include "tools/emf_reader.h"

SH_DESCRIBE(EMFBrokenZone) {}

void EMFBrokenZone::Init() {
  if (!sh::NetObjects::For(GetRuntime()).IsHost()) {
    GetScene().Destroy(GetGameObject());
    return;
  }
  collider = GetComponent<sh::Collider>();
  if (!collider) GetRuntime().Log().Error("EMFBrokenZone on '{0}' has no collider: it never breaks the reader", Name());
}

void EMFBrokenZone::Activate() {
  // An earlier watch is ended first, so two never switch the same reader.
  StopAllRoutines();
  StartRoutine(IWatch());
}

void EMFBrokenZone::Deactivate() { StopAllRoutines(); }

bool EMFBrokenZone::ReaderInside() const {
  if (!emfReader || !collider) return false;
  return collider->GetBounds().Contains(emfReader->GetTransform().Position());
}

sh::Routine EMFBrokenZone::IWatch() {
  if (!emfReader) emfReader = GetScene().FindObjectOfType<EMFReader>();
  if (!emfReader) {
    GetRuntime().Log().Warning("EMFBrokenZone: there is no EMFReader in the scene to disturb");
    co_return;
  }
  for (;;) {
    // The two waits alternate, giving one switch per crossing. A reader already inside breaks at
    // once; one that vanishes counts as outside, hence the checks after each wait.
    co_await sh::WaitUntil([this] { return ReaderInside(); });
    if (emfReader) emfReader->SetBrokenStatus(true);
    co_await sh::WaitUntil([this] { return !ReaderInside(); });
    if (emfReader) emfReader->SetBrokenStatus(false);
  }
}
