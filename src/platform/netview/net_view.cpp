/*
 * Gives one object its identity on the network and passes its calls on to the runtime's
 * NetObjects, which keeps the views by id and does the sending. An id is registered through
 * SetViewId or Awake and given up in OnDestroy. Ownership is worked out at the time of asking: a
 * stored owner of 0 resolves to whoever is host then, so a change of host needs no write to such
 * views.
 */
#include "platform/netview/net_view.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"

namespace sh {

SH_DESCRIBE(NetView) {
  d.Field("viewId", &NetView::viewId_).Field("keepWithHost", &NetView::keepWithHost_);
}

bool NetView::SetViewId(std::int32_t viewId) {
  if (!IsSceneViewId(viewId)) {
    GetRuntime().Log().Error("View id {0} for '{1}' refused: scene objects take ids from 1 to {2}", viewId,
                             Name(), kMaxSceneViewId);
    return false;
  }
  return NetObjects::For(GetRuntime()).Register(*this, viewId);
}

std::int32_t NetView::OwnerActor() const {
  if (owner_ != 0) return owner_;
  return NetObjects::For(GetRuntime()).HostActor();
}

bool NetView::IsMine() const {
  const NetObjects& objects = NetObjects::For(GetRuntime());
  if (objects.IsLocalOnly()) return true;
  const std::int32_t local = objects.LocalActor();
  // Actor 0 means online but outside a room; the first test keeps it from matching an owner that
  // also resolves to 0.
  return local != 0 && OwnerActor() == local;
}

void NetView::KeepWithHost() {
  if (keepWithHost_) return;
  // Set before the call below, so IsKeptWithHost() already answers with the new flag while
  // NetObjects handles the change.
  keepWithHost_ = true;
  NetObjects::For(GetRuntime()).OnKeptWithHost(*this);
}

bool NetView::TransferOwnership(std::int32_t newOwnerActor) {
  return NetObjects::For(GetRuntime()).TransferOwnership(*this, newOwnerActor);
}

bool NetView::TransferOwnershipToHost() {
  NetObjects& objects = NetObjects::For(GetRuntime());
  return objects.TransferOwnership(*this, objects.HostActor());
}

bool NetView::RpcByName(std::string_view methodName, NetTarget target, std::vector<Value> args) {
  return NetObjects::For(GetRuntime()).SendRpc(*this, std::string(methodName), target, std::move(args));
}

bool NetView::SendByKey(const MethodKey& key, const ClassDescription& declared, NetTarget target,
                        std::vector<Value> args) {
  // The name on the wire is the described one. Look on this object's components first (their run-time
  // classes may describe a base class's method), then on the class the member pointer names.
  const MethodInfo* method = nullptr;
  GameObject& object = GetGameObject();
  // Stops at the first component whose class knows the key; only the method's name is sent, not
  // which component supplied it.
  for (std::size_t i = 0; i < object.ComponentCount() && !method; ++i) {
    method = object.ComponentAt(i).GetClass().FindMethod(key);
  }
  if (!method) method = declared.FindMethod(key);
  if (!method) {
    GetRuntime().Log().Error(
        "RPC on view {0} ('{1}') not sent: the method is not described as remote-callable in {2}", viewId_,
        Name(), declared.Name());
    return false;
  }
  return NetObjects::For(GetRuntime()).SendRpc(*this, method->Name(), target, std::move(args));
}

void NetView::Awake() {
  // A spawned copy was registered before its Awake; a scene object registers its authored id here.
  if (viewId_ == 0 || owner_ != 0) return;
  if (!IsSceneView()) {
    GetRuntime().Log().Error("'{0}' has the authored view id {1}; scene objects take ids from 1 to {2}",
                             Name(), viewId_, kMaxSceneViewId);
    // An authored 1000, for example, lies in the spawn range; back at 0, ViewId() does not report
    // an id that was never registered.
    viewId_ = 0;
    return;
  }
  NetObjects::For(GetRuntime()).Register(*this, viewId_);
}

void NetView::OnDestroy() {
  // Runs without testing the id, so Unregister also receives views that never registered.
  NetObjects::For(GetRuntime()).Unregister(*this);
}

}  // namespace sh
