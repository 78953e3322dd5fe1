#pragma once
// NetView: the network identity of one object. Its view id names the object on every peer; remote
// calls sent through it run the method of the same described name on every receiver's copy.
//
// View ids: objects that exist in every peer's scene take fixed ids from 1 to 999 (authored, or set
// in code with SetViewId); networked spawns take actor x 1000 + n (NetObjects::Spawn assigns them).
// Owner: a spawned view belongs to its spawner; a scene view follows the host until someone takes it,
// unless it is kept with the host (authored "keepWithHost": the ghost, the house's systems): then
// it follows whoever is host and nobody may take it. The rules are platform/net/view_rules.h.
//
// Delivery: a call to All or AllBuffered, or to Host on the host, runs its local copy at once inside
// Rpc; the other peers run theirs at their next message step. Others never runs locally. Handlers
// learn the sender from a trailing `const CallInfo&` parameter.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/net/protocol.h"
#include "platform/net/view_rules.h"
#include "platform/netview/rpc_arguments.h"
#include "platform/reflect/value.h"

namespace sh {

class NetObjects;

class NetView : public Behaviour {
  SH_CLASS(NetView, Behaviour)

 public:
  std::int32_t ViewId() const { return viewId_; }
  // Gives a scene object its fixed id (1 to 999). Refused with an error when the id is out of range
  // or another live view of this runtime holds it.
  bool SetViewId(std::int32_t viewId);
  bool IsSceneView() const { return IsSceneViewId(viewId_); }

  // A scene view that stays with the host: only the host owns it, whoever that is, and requests to
  // hand it to anyone else are refused here, by the room and by every peer. Authored as
  // "keepWithHost"; scene objects built in code call KeepWithHost(). It cannot be undone.
  bool IsKeptWithHost() const { return KeptWithHost(viewId_, keepWithHost_); }
  void KeepWithHost();

  // The actor that owns the view now: a scene view nobody took answers the current host.
  std::int32_t OwnerActor() const;
  // True when this peer owns the view (always, offline).
  bool IsMine() const;
  // Hands the view to another actor. The owner or the host may give a view away; anyone may take a
  // scene view for itself; a view kept with the host goes to nobody else. Takes effect here at once
  // and on the other peers as it arrives. Handing a view to the actor that owns it already is a
  // success that sends nothing.
  bool TransferOwnership(std::int32_t newOwnerActor);
  bool TransferOwnershipToHost();

  // What the spawner passed to NetObjects::Spawn; 0 and empty for scene views.
  std::int32_t Group() const { return group_; }
  const std::vector<Value>& InstantiationData() const { return data_; }

  // Sends `method` (described with d.Method or d.HostMethod) to `target`. The argument types are
  // checked against the method's parameters when this compiles. False when the call could not be
  // sent (the reason is logged).
  template <typename C, typename R, typename... P, typename... A>
  bool Rpc(R (C::*method)(P...), NetTarget target, A&&... args);

  // The same by described name with positional arguments; the receivers check the name and the
  // arguments and drop what does not fit.
  bool RpcByName(std::string_view methodName, NetTarget target, std::vector<Value> args);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class NetObjects;
  bool SendByKey(const MethodKey& key, const ClassDescription& declared, NetTarget target,
                 std::vector<Value> args);
  ViewFacts Facts() const { return ViewFacts{viewId_, OwnerActor(), IsKeptWithHost()}; }

  std::int32_t viewId_ = 0;
  std::int32_t owner_ = 0;  // 0: a scene view that follows the host
  bool keepWithHost_ = false;
  std::int32_t group_ = 0;
  std::vector<Value> data_;
  bool released_ = false;         // destroyed over the network: no longer found by id
  std::uint64_t roomSerial_ = 0;  // the session's room when this view was spawned
};

template <typename C, typename R, typename... P, typename... A>
bool NetView::Rpc(R (C::*method)(P...), NetTarget target, A&&... args) {
  using Binding = detail::MethodBinding<C, R, P...>;
  using Params = std::tuple<P...>;
  static_assert(std::is_base_of_v<Component, C>, "Rpc: the method must belong to a component class");
  static_assert(sizeof...(A) == Binding::wireCount,
                "Rpc: the number of arguments does not match the method's parameters");
  if constexpr (sizeof...(A) == Binding::wireCount) {
    static_assert(
        detail::RpcArgumentsFit<Params, A...>(std::make_index_sequence<sizeof...(A)>{}),
        "Rpc: an argument does not have the type of its parameter (int32, float, bool, string, glm::vec3, "
        "Bytes or an enum, with no conversion between them)");
    return SendByKey(
        MethodKey::Of(method), C::StaticClass(), target,
        detail::PackRpcArguments<Params>(std::make_index_sequence<sizeof...(A)>{}, std::forward<A>(args)...));
  } else {
    return false;
  }
}

}  // namespace sh
