#pragma once
// NetObjects: the networked-object layer of one runtime (runtime.Global<NetObjects>(), reached with
// NetObjects::For). It keeps the runtime's views by id, carries remote calls, spawns, destroys,
// ownership changes and streams through the bound NetSession, and applies what arrives.
//
// Modes: with no session bound, or with the session in offline mode, this peer is a room of one:
// it is actor 1 and the host, calls to a target that includes it run at once, spawns and destroys
// are local. Online, nothing is sent outside a room. Incoming traffic is checked before it is used:
// an unknown view, method or prefab, arguments that do not fit or are not finite, a host-authority
// call from a peer that is not the host, a spawn id outside its sender's range, a destroy or
// ownership change by an actor with no right to it and a malformed stream are each logged and
// dropped. The rights are the shared view rules (platform/net/view_rules.h) the room server applies.
//
// The session must outlive the binding: Unbind before destroying it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/net/net_session.h"
#include "platform/netview/net_view.h"

namespace sh {

class Runtime;
class GameObject;
class ClassRegistry;

// The networked-object components that scene and prefab files may name (NetView, TransformSync).
// NetObjects::For registers them in its runtime; a runtime that loads files before it asks for its
// NetObjects calls this itself.
void RegisterNetViewClasses(ClassRegistry& registry);

// Asset path ("Prefabs/Player") to the template GameObject a networked spawn copies; null when
// there is none. The game plugs in its AssetStore, tests a scene of templates built in code.
using PrefabSource = std::function<const GameObject*(std::string_view path)>;

class NetObjects {
 public:
  NetObjects() = default;
  ~NetObjects();
  NetObjects(const NetObjects&) = delete;
  NetObjects& operator=(const NetObjects&) = delete;

  static NetObjects& For(Runtime& runtime);

  // Receives the session's traffic and room changes from now on. The layer runs local copies
  // itself, so the session's loopback is turned off.
  void Bind(NetSession& session);
  void Unbind();
  NetSession* Session() const { return session_; }
  void SetPrefabSource(PrefabSource source) { prefabs_ = std::move(source); }

  // A room of one with no server: no session, or the session is offline.
  bool IsLocalOnly() const;
  // Calls, spawns and destroys can go out (offline counts).
  bool CanSend() const;
  // This peer's actor number: 1 when local only, 0 online outside a room.
  std::int32_t LocalActor() const;
  std::int32_t HostActor() const;
  bool IsHost() const;

  // The live view with this id, or null.
  NetView* Find(std::int32_t viewId);
  // Every registered view, by id.
  std::vector<NetView*> Views();

  // Copies the prefab at `prefabPath` on every peer, here at once, owned by this peer, with view id
  // actor x 1000 + n; the spawn is kept for peers that join later. The copy's NetView carries
  // `group` and `data` (its Awake sees them). Null, with the reason logged, when it cannot be made:
  // among others a position that is not finite or a rotation that is not a unit quaternion (an
  // all-zero one, as `{}` gives, counts as not turned).
  GameObject* Spawn(std::string_view prefabPath, const glm::vec3& position, const glm::quat& rotation,
                    std::int32_t group = 0, std::vector<Value> data = {});
  // Destroys a networked object on every peer: by its owner or by the host. Here it is gone from
  // lookups by view id at once and from the scene at the end of the frame.
  bool Destroy(NetView& view);
  // The same for the NetView on `object`; false (logged) when it has none.
  bool Destroy(GameObject& object);

  // The low-level sends behind NetView and TransformSync.
  bool SendRpc(NetView& view, std::string methodName, NetTarget target, std::vector<Value> args);
  bool TransferOwnership(NetView& view, std::int32_t newOwnerActor);
  bool SendStream(NetView& view, Bytes payload);

  // Raised on every peer when a view's owner changes: (view, previous owner, new owner).
  Event<NetView&, std::int32_t, std::int32_t> onOwnerChanged;

 private:
  friend class NetView;

  bool Register(NetView& view, std::int32_t viewId);
  void Unregister(NetView& view);
  // Gone from lookups by id at once, from the scene at the end of the frame.
  void Release(NetView& view);
  // A view was marked to stay with the host after it registered.
  void OnKeptWithHost(NetView& view);
  // The host tells the room which of its scene views stay with it.
  void TellKeptWithHost(std::vector<std::int32_t> viewIds);
  NetView* ScanScene(std::int32_t viewId);
  std::int32_t NextSpawnId();

  void Receive(const IncomingTraffic& incoming);
  void ReceiveRpc(std::int32_t sender, const RpcMessage& m);
  void ReceiveSpawn(std::int32_t sender, const SpawnMessage& m);
  void ReceiveDestroy(std::int32_t sender, const DestroyMessage& m);
  void ReceiveOwnership(std::int32_t sender, const OwnershipMessage& m);
  void ReceiveStream(std::int32_t sender, const StreamMessage& m);

  // Runs a call on every component of the view's object that describes `methodName`.
  void Dispatch(NetView& view, std::int32_t sender, const std::string& methodName,
                const std::vector<Value>& args);
  GameObject* Instantiate(const GameObject& prefab, const SpawnMessage& m, std::int32_t owner);
  void SetOwner(NetView& view, std::int32_t owner);

  // The session's room now (0 outside one), and whether a view was spawned in it.
  std::uint64_t CurrentRoomSerial() const;
  bool OfCurrentRoom(const NetView& view) const;
  void OnPlayerLeft(const NetPlayer& player);
  void OnLeftRoom();
  void OnRoomJoined();
  void OnHostSwitched();

  Runtime* runtime_ = nullptr;
  NetSession* session_ = nullptr;
  std::vector<std::function<void()>> unsubscribe_;
  PrefabSource prefabs_;
  std::unordered_map<std::int32_t, Ref<NetView>> views_;
  std::int32_t spawnCounter_ = 0;
};

}  // namespace sh
