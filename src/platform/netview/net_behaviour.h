#pragma once
// NetBehaviour: the base of a game behaviour on a networked object. It finds the object's NetView
// once and keeps it, so game code sends its calls and asks who it is without a lookup each time:
//
//   class Door : public NetBehaviour {
//     SH_CLASS(Door, NetBehaviour)
//    public:
//     void Open() { Rpc(&Door::SyncAction, NetTarget::All, id); }
//     void SyncAction(int doorId);  // described with d.Method("SyncAction", &Door::SyncAction)
//   };
//
// The view is looked up when first needed, so it may be added after the behaviour, and again when
// the one it kept is gone.

#include <utility>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/netview/net_view.h"

namespace sh {

class NetBehaviour : public Behaviour {
  SH_CLASS(NetBehaviour, Behaviour)

 public:
  // The object's NetView, or null when it has none.
  NetView* View() const;
  // This peer owns the object's view (always offline; never without a view).
  bool IsMine() const;
  // This peer is the room's host (offline, a room of one, it always is).
  bool IsHost() const;

  // NetView::Rpc through the kept view: the same compile-time argument checks, false (logged)
  // when the object has no NetView or the call cannot be sent.
  template <typename C, typename R, typename... P, typename... A>
  bool Rpc(R (C::*method)(P...), NetTarget target, A&&... args) {
    NetView* view = View();
    if (!view) return NoView();
    return view->Rpc(method, target, std::forward<A>(args)...);
  }

 private:
  bool NoView() const;

  mutable Ref<NetView> view_;
};

}  // namespace sh
