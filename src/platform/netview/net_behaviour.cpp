/*
 * Finds and keeps the object's NetView for a game behaviour, and answers from it and from the
 * runtime's NetObjects who owns the object and who hosts.
 */
#include "platform/netview/net_behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"

namespace sh {

SH_DESCRIBE(NetBehaviour) {}

NetView* NetBehaviour::View() const {
  if (NetView* kept = view_.Get()) return kept;
  view_ = Ref<NetView>(GetComponent<NetView>());
  return view_.Get();
}

bool NetBehaviour::IsMine() const {
  const NetView* view = View();
  return view && view->IsMine();
}

bool NetBehaviour::IsHost() const {
  return NetObjects::For(GetRuntime()).IsHost();
}

// Gives false so that Rpc can log and fail in one return.
bool NetBehaviour::NoView() const {
  GetRuntime().Log().Error("RPC from {0} on '{1}' not sent: the object has no NetView", GetClass().Name(),
                           Name());
  return false;
}

}  // namespace sh
