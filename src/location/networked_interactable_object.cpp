#include "location/networked_interactable_object.h"

#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"

SH_DESCRIBE(NetworkedInteractableObject) {
  SH_FIELD(objectName);
  SH_METHOD(PerformNetworkedAction);
}

namespace {
// Empty offline: a room of one has no server ids.
std::string LocalUserId(sh::Runtime& runtime) {
  const sh::NetSession* session = sh::NetObjects::For(runtime).Session();
  return session ? session->LocalPlayer().userId : std::string();
}
}  // namespace

void NetworkedInteractableObject::Awake() { audioSource = GetComponent<sh::AudioSource>(); }

void NetworkedInteractableObject::TriggerNetworkedAction() {
  GetRuntime().Log().Info("TriggerNetworkedAction called.");
  Rpc(&NetworkedInteractableObject::PerformNetworkedAction, sh::NetTarget::All, LocalUserId(GetRuntime()));
}

void NetworkedInteractableObject::PerformNetworkedAction(const std::string& userId, const sh::CallInfo& call) {
  sh::Runtime& runtime = GetRuntime();
  runtime.Log().Info("PerformNetworkedAction called by {0}.", userId);
  if (userId != LocalUserId(runtime)) return;
  // A peer asks only for its own player: a request naming this peer's player that another peer sent
  // is not acted on.
  if (call.senderActor != sh::NetObjects::For(runtime).LocalActor()) {
    runtime.Log().Warning("PerformNetworkedAction on '{0}': actor {1} asked for user {2}; ignored", Name(),
                          call.senderActor, userId);
    return;
  }
  PerformLocalAction();
}
