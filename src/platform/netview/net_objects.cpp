/*
 * Keeps the table from view ids to live NetViews and carries calls, spawns, destroys and ownership
 * changes between game code and the room session. An outgoing change is checked, handed to the
 * session and only then applied here; an incoming one arrives through the handler that Bind adds
 * and is checked again before it is applied. Without a session the same paths run with this peer
 * as actor 1 and host. For sets the runtime that the other steps need, and room changes reset
 * owners and release what earlier rooms spawned.
 */
#include "platform/netview/net_objects.h"

#include <algorithm>
#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/overloaded.h"
#include "platform/core/runtime.h"
#include "platform/netview/pose_check.h"
#include "platform/netview/transform_sync.h"

namespace sh {

namespace {

bool IsPrefabPath(std::string_view path) {
  return !CheckPrefabPath(path).has_value();
}

// Why a spawn pose that failed the checks of pose_check.h is refused.
std::string_view PoseProblem(const glm::vec3& position) {
  // Call it only once a check has failed: a finite position is taken to mean that the rotation is
  // at fault. When both are bad, the position is named.
  return IsFinitePosition(position) ? "the rotation is not a unit quaternion" : "the position is not finite";
}

// Whether the sender runs the call itself. Others never runs here, and Host runs here only when
// the sender is the host; from any other peer it just travels.
bool RunsHere(NetTarget target, bool isHost) {
  return target == NetTarget::All || target == NetTarget::AllBuffered ||
         (target == NetTarget::Host && isHost);
}

}  // namespace

// The session's handlers capture this object, so they have to be gone before it is.
NetObjects::~NetObjects() {
  Unbind();
}

void RegisterNetViewClasses(ClassRegistry& registry) {
  registry.Register<NetView>();
  registry.Register<TransformSync>();
}

NetObjects& NetObjects::For(Runtime& runtime) {
  NetObjects& objects = runtime.Global<NetObjects>();
  // A null runtime_ marks the first use, so the classes are registered once per runtime however
  // often For is called.
  if (!objects.runtime_) {
    objects.runtime_ = &runtime;
    RegisterNetViewClasses(runtime.Classes());
  }
  return objects;
}

// ---- binding

void NetObjects::Bind(NetSession& session) {
  // The old handlers go first; otherwise two sessions, or one session twice, would feed the same
  // table.
  Unbind();
  session_ = &session;
  // Local copies run inside the send (see RunsHere); the session must not hand them back as well.
  session.SetLoopback(false);
  const auto traffic = session.onTraffic.Add([this](const IncomingTraffic& t) { Receive(t); });
  const auto left = session.onPlayerLeft.Add([this](const NetPlayer& p) { OnPlayerLeft(p); });
  const auto leftRoom = session.onLeftRoom.Add([this] { OnLeftRoom(); });
  const auto lost = session.onDisconnected.Add([this](NetErrorCode, const std::string&) { OnLeftRoom(); });
  const auto joined = session.onRoomJoined.Add([this](const std::string&) { OnRoomJoined(); });
  const auto host = session.onHostSwitched.Add([this](const NetPlayer&) { OnHostSwitched(); });
  // The session is captured by reference, so it must still exist when Unbind or the destructor
  // runs this.
  unsubscribe_.push_back([&session, traffic, left, leftRoom, lost, joined, host] {
    session.onTraffic.Remove(traffic);
    session.onPlayerLeft.Remove(left);
    session.onLeftRoom.Remove(leftRoom);
    session.onDisconnected.Remove(lost);
    session.onRoomJoined.Remove(joined);
    session.onHostSwitched.Remove(host);
  });
}

void NetObjects::Unbind() {
  for (auto& undo : unsubscribe_) undo();
  unsubscribe_.clear();
  session_ = nullptr;
}

// ---- who we are

bool NetObjects::IsLocalOnly() const {
  return !session_ || session_->IsOffline();
}

bool NetObjects::CanSend() const {
  return IsLocalOnly() || session_->InRoom();
}

// In a room this is the number the room gave. Outside one it is 1 without a session or offline,
// and 0 online, meaning no actor at all.
std::int32_t NetObjects::LocalActor() const {
  if (!session_) return 1;
  if (session_->InRoom()) return session_->LocalPlayer().actorNumber;
  return session_->IsOffline() ? 1 : 0;
}

std::int32_t NetObjects::HostActor() const {
  if (!session_) return 1;
  if (session_->InRoom()) return session_->HostActor();
  return session_->IsOffline() ? 1 : 0;
}

bool NetObjects::IsHost() const {
  const std::int32_t host = HostActor();
  // Online outside a room both numbers are 0. Without the first test such a peer would take itself
  // for the host.
  return host != 0 && host == LocalActor();
}

// ---- the registry

bool NetObjects::Register(NetView& view, std::int32_t viewId) {
  auto it = views_.find(viewId);
  if (it != views_.end()) {
    NetView* holder = it->second.Get();
    if (holder == &view) return true;
    // A holder that is gone or released no longer blocks the id; the new view takes over its entry
    // below.
    if (holder && !holder->released_) {
      runtime_->Log().Error("View id {0} for '{1}' refused: '{2}' holds it", viewId, view.Name(),
                            holder->Name());
      return false;
    }
  }
  // A view that changes its id gives up the old entry, so it is never listed under two. This has
  // to come before viewId_ is overwritten, because Unregister looks the entry up by that field.
  if (view.viewId_ != 0 && view.viewId_ != viewId) Unregister(view);
  view.viewId_ = viewId;
  view.released_ = false;
  views_[viewId] = Ref<NetView>(&view);
  // Has to follow the table entry: OnKeptWithHost goes on only if Find returns this very view, and
  // with the entry in place that lookup ends at once instead of scanning the scene.
  if (view.IsKeptWithHost()) OnKeptWithHost(view);
  return true;
}

void NetObjects::Unregister(NetView& view) {
  auto it = views_.find(view.viewId_);
  // Another live view may hold this id by now, and its entry must stay. Only the view's own entry
  // or a dead one is erased.
  if (it != views_.end() && (it->second.Get() == &view || !it->second)) views_.erase(it);
}

void NetObjects::Release(NetView& view) {
  Unregister(view);
  // From here on Find, Views and ReceiveStream pass over the view, even while its object still
  // exists.
  view.released_ = true;
  view.GetScene().Destroy(view.GetGameObject());
}

void NetObjects::OnKeptWithHost(NetView& view) {
  if (!view.IsKeptWithHost() || Find(view.ViewId()) != &view) return;
  // Owner 0 means the view follows the host, whoever that is at the time.
  SetOwner(view, 0);
  // Only the host reports this; the room refuses the request from any other actor.
  if (IsHost()) TellKeptWithHost({view.ViewId()});
}

void NetObjects::TellKeptWithHost(std::vector<std::int32_t> viewIds) {
  // Views registered before a room is entered are not lost here: OnRoomJoined leads the host to
  // OnHostSwitched, which gathers them again.
  if (!session_ || !session_->InRoom() || viewIds.empty()) return;
  session_->SendKeepWithHost(std::move(viewIds));
}

NetView* NetObjects::Find(std::int32_t viewId) {
  if (viewId == 0) return nullptr;
  auto it = views_.find(viewId);
  if (it != views_.end()) {
    if (NetView* view = it->second.Get(); view && !view->released_) return view;
    // The entry is dead or released, so it is dropped before the scene is searched for another
    // view with the same id.
    views_.erase(it);
  }
  return ScanScene(viewId);
}

// A scene view on an object that has never been active has not registered itself (its Awake has not
// run); look for it once its id is asked for.
NetView* NetObjects::ScanScene(std::int32_t viewId) {
  if (!runtime_ || !IsSceneViewId(viewId)) return nullptr;
  for (GameObject* object : runtime_->ActiveScene().AllObjects()) {
    if (object->IsBeingDestroyed()) continue;
    for (NetView* view : object->GetComponents<NetView>()) {
      // Register puts the view into the table, so the next Find for this id needs no scan. If it
      // refuses the view, the search goes on.
      if (view->viewId_ == viewId && !view->released_ && Register(*view, viewId)) return view;
    }
  }
  return nullptr;
}

// The result is a separate list in id order, so a caller may release views, which erases table
// entries, while walking it.
std::vector<NetView*> NetObjects::Views() {
  std::vector<NetView*> out;
  for (auto& [id, ref] : views_) {
    if (NetView* view = ref.Get(); view && !view->released_) out.push_back(view);
  }
  std::sort(out.begin(), out.end(), [](NetView* a, NetView* b) { return a->ViewId() < b->ViewId(); });
  return out;
}

// Gives the next spawn id of this actor that no live view holds, or 0 when all 999 are taken or
// this peer has no valid actor number.
std::int32_t NetObjects::NextSpawnId() {
  const std::int32_t actor = LocalActor();
  if (!IsActorNumber(actor)) return 0;
  for (int tries = 0; tries < kMaxSceneViewId; ++tries) {
    // Runs through 1 to 999 and wraps: after 999 comes 999 % 999 + 1 = 1. For actor 3 a counter of
    // 1 gives 3001 + 1 - 1 = 3001, and 999 gives 3999.
    spawnCounter_ = spawnCounter_ % kMaxSceneViewId + 1;
    const auto id = static_cast<std::int32_t>(FirstSpawnId(actor) + spawnCounter_ - 1);
    auto it = views_.find(id);
    if (it == views_.end() || !it->second || it->second->released_) return id;
  }
  return 0;
}

// ---- sending

bool NetObjects::SendRpc(NetView& view, std::string methodName, NetTarget target, std::vector<Value> args) {
  const std::int32_t viewId = view.ViewId();
  if (viewId == 0) {
    runtime_->Log().Error("RPC \"{0}\" on '{1}' not sent: the object has no view id", methodName,
                          view.Name());
    return false;
  }
  if (!CanSend()) {
    runtime_->Log().Warning("RPC \"{0}\" on view {1} not sent: not in a room", methodName, viewId);
    return false;
  }
  if (auto problem = CheckMethodName(methodName)) {
    runtime_->Log().Error("RPC on view {0} not sent: {1}", viewId, *problem);
    return false;
  }
  // Every receiver drops a call with such an argument, so it is stopped before the local copy
  // could run alone.
  if (auto bad = NonFiniteArgument(args)) {
    runtime_->Log().Warning("RPC \"{0}\" on view {1} not sent: argument {2} is not finite", methodName,
                            viewId, *bad);
    return false;
  }
  const bool here = RunsHere(target, IsHost());
  if (!IsLocalOnly()) {
    // Dispatch below still reads args when the call also runs here, so they are moved away only
    // when it does not.
    RpcMessage message{viewId, methodName, here ? args : std::move(args), target};
    if (!session_->SendRpc(std::move(message))) {
      runtime_->Log().Error("RPC \"{0}\" on view {1} not sent: the session refused it", methodName, viewId);
      return false;
    }
  }
  // Sent first, so calls that the local copy makes go out after this one on every peer too.
  if (here) Dispatch(view, LocalActor(), methodName, args);
  return true;
}

bool NetObjects::TransferOwnership(NetView& view, std::int32_t newOwnerActor) {
  const std::int32_t viewId = view.ViewId();
  if (viewId == 0 || !CanSend()) {
    runtime_->Log().Warning("Ownership of '{0}' not changed: {1}", view.Name(),
                            viewId == 0 ? "it has no view id" : "not in a room");
    return false;
  }
  // Already there: nothing to ask anyone (the host handing a view it follows to itself, a peer
  // giving back to the host what the host holds).
  if (view.OwnerActor() == newOwnerActor) return true;
  // With nobody else around, this peer is the only member a view can be given to.
  const bool member =
      IsLocalOnly() ? newOwnerActor == LocalActor() : session_->FindPlayer(newOwnerActor) != nullptr;
  if (!member) {
    runtime_->Log().Warning("Ownership of view {0} not changed: actor {1} is not in the room", viewId,
                            newOwnerActor);
    return false;
  }
  switch (CheckTransfer(LocalActor(), view.Facts(), newOwnerActor, HostActor())) {
    case TransferVerdict::Allowed:
      break;
    case TransferVerdict::NotOwnerOrHost:
      runtime_->Log().Warning(
          "Ownership of view {0} not changed: actor {1} owns it and this peer is not the host", viewId,
          view.OwnerActor());
      return false;
    case TransferVerdict::StaysWithHost:
      runtime_->Log().Warning("Ownership of view {0} ('{1}') not changed: it stays with the host", viewId,
                              view.Name());
      return false;
  }
  if (!IsLocalOnly() && !session_->SendOwnership(viewId, newOwnerActor)) {
    runtime_->Log().Error("Ownership of view {0} not changed: the session refused it", viewId);
    return false;
  }
  // Applied as soon as the session has taken the message, without waiting for word from the room.
  SetOwner(view, newOwnerActor);
  return true;
}

bool NetObjects::SendStream(NetView& view, Bytes payload) {
  if (IsLocalOnly()) return true;  // nobody else to tell
  // Receivers drop a pose from anyone but the owner, so a peer that does not own the view sends
  // none.
  if (!session_->InRoom() || view.ViewId() == 0 || !view.IsMine()) return false;
  return session_->SendStream(view.ViewId(), std::move(payload));
}

GameObject* NetObjects::Spawn(std::string_view prefabPath, const glm::vec3& position,
                              const glm::quat& rotation, std::int32_t group, std::vector<Value> data) {
  Log& log = runtime_->Log();
  if (!CanSend()) {
    log.Warning("Spawn of '{0}' not made: not in a room", prefabPath);
    return nullptr;
  }
  if (!IsPrefabPath(prefabPath)) {
    log.Error("Spawn of '{0}' not made: that is not a prefab path", prefabPath);
    return nullptr;
  }
  const GameObject* prefab = prefabs_ ? prefabs_(prefabPath) : nullptr;
  if (!prefab || !prefab->GetComponent<NetView>()) {
    log.Error("Spawn of '{0}' not made: {1}", prefabPath,
              prefab ? "the prefab has no NetView on its root" : "no prefab has that path");
    return nullptr;
  }
  // A value-initialised glm::quat ({}) is all zeros; callers mean "not turned" by it.
  const glm::quat turn = rotation == glm::quat(0.f, 0.f, 0.f, 0.f) ? glm::quat(1.f, 0.f, 0.f, 0.f) : rotation;
  if (!IsFinitePosition(position) || !IsUnitRotation(turn)) {
    log.Warning("Spawn of '{0}' not made: {1}", prefabPath, PoseProblem(position));
    return nullptr;
  }
  // Taken after the checks above, so a refused prefab or pose does not use up a number.
  const std::int32_t viewId = NextSpawnId();
  if (viewId == 0) {
    log.Error("Spawn of '{0}' not made: actor {1} has no free view id", prefabPath, LocalActor());
    return nullptr;
  }
  // The session and Instantiate both work from this message, so the local copy gets the same pose,
  // group and data as the one sent.
  SpawnMessage message{viewId, std::string(prefabPath), position, turn, group, std::move(data)};
  // Sent before the copy wakes, so whatever its Awake sends reaches the others after the spawn.
  if (!IsLocalOnly() && !session_->SendSpawn(message)) {
    log.Error("Spawn of '{0}' not made: the session refused it", prefabPath);
    return nullptr;
  }
  if (prefab->GetComponent<NetView>()->keepWithHost_) {
    log.Warning("Spawn of '{0}': keepWithHost holds for scene views only; the copy is its spawner's",
                prefabPath);
  }
  return Instantiate(*prefab, message, LocalActor());
}

// Shared by Spawn and ReceiveSpawn. Both have made sure that the prefab has a NetView on its root,
// which the dereference below needs, and that no live view holds the id.
GameObject* NetObjects::Instantiate(const GameObject& prefab, const SpawnMessage& m, std::int32_t owner) {
  Runtime::Scope scope(*runtime_);
  Scene& scene = runtime_->ActiveScene();
  Scene::LoadingScope loading(scene);  // Awake runs once the view knows who it is
  GameObject& copy = scene.Instantiate(prefab, m.position, m.rotation);
  NetView& view = *copy.GetComponent<NetView>();
  view.owner_ = owner;
  view.group_ = m.group;
  view.data_ = m.data;
  // Marks which room the copy belongs to, so that OnLeftRoom and OnRoomJoined can tell it from
  // leftovers of an earlier one.
  view.roomSerial_ = CurrentRoomSerial();
  Register(view, m.viewId);
  return &copy;
}

bool NetObjects::Destroy(NetView& view) {
  const std::int32_t viewId = view.ViewId();
  if (viewId == 0 || !CanSend()) {
    runtime_->Log().Warning("Networked destroy of '{0}' not done: {1}", view.Name(),
                            viewId == 0 ? "it has no view id" : "not in a room");
    return false;
  }
  if (!MayDestroy(LocalActor(), view.Facts(), HostActor())) {
    runtime_->Log().Warning("Networked destroy of view {0} ('{1}') refused: only its owner or the host may",
                            viewId, view.Name());
    return false;
  }
  if (!IsLocalOnly() && !session_->SendDestroy(viewId)) {
    runtime_->Log().Error("Networked destroy of view {0} not done: the session refused it", viewId);
    return false;
  }
  // Only after the session has taken the message: a refused send leaves the object in place, so it
  // does not vanish on this peer alone.
  Release(view);
  return true;
}

bool NetObjects::Destroy(GameObject& object) {
  if (NetView* view = object.GetComponent<NetView>()) return Destroy(*view);
  runtime_->Log().Warning("Networked destroy of '{0}' not done: it has no NetView", object.Name());
  return false;
}

void NetObjects::SetOwner(NetView& view, std::int32_t owner) {
  // The effective owner is compared, not the stored field. With actor 2 as host, going from 0 to 2
  // changes owner_ but not who owns the view, so no event is raised.
  const std::int32_t before = view.OwnerActor();
  // A view kept with the host follows whoever is host; even the room's hand-back names no one else.
  view.owner_ = view.IsKeptWithHost() ? 0 : owner;
  const std::int32_t after = view.OwnerActor();
  if (before != after) onOwnerChanged(view, before, after);
}

// ---- receiving

void NetObjects::Receive(const IncomingTraffic& incoming) {
  if (!runtime_) return;
  Runtime::Scope scope(*runtime_);
  // The sender is the number stamped on the packet around the message, and kRoomActor for the
  // room's own messages. The checks in the handlers go by it.
  const std::int32_t sender = incoming.senderActor;
  std::visit(Overloaded{
                 [&](const RpcMessage& m) { ReceiveRpc(sender, m); },
                 [&](const SpawnMessage& m) { ReceiveSpawn(sender, m); },
                 [&](const DestroyMessage& m) { ReceiveDestroy(sender, m); },
                 [&](const OwnershipMessage& m) { ReceiveOwnership(sender, m); },
                 [&](const StreamMessage& m) { ReceiveStream(sender, m); },
             },
             incoming.message);
}

void NetObjects::ReceiveRpc(std::int32_t sender, const RpcMessage& m) {
  NetView* view = Find(m.viewId);
  if (!view) {
    runtime_->Log().Warning("RPC \"{0}\" from actor {1} dropped: there is no view {2}", m.methodName, sender,
                            m.viewId);
    return;
  }
  if (auto bad = NonFiniteArgument(m.args)) {
    runtime_->Log().Warning("RPC \"{0}\" on view {1} from actor {2} dropped: argument {3} is not finite",
                            m.methodName, m.viewId, sender, *bad);
    return;
  }
  Dispatch(*view, sender, m.methodName, m.args);
}

// Runs the method on each component that describes it, both for calls from the room and for the
// local copy of an own call. A refusal or exception on one component does not keep the call from
// the next.
void NetObjects::Dispatch(NetView& view, std::int32_t sender, const std::string& methodName,
                          const std::vector<Value>& args) {
  Runtime::Scope scope(*runtime_);
  Log& log = runtime_->Log();
  // A handler may destroy this object or add components: work from handles taken now.
  const std::int32_t viewId = view.ViewId();
  const std::string objectName = view.Name();
  GameObject& object = view.GetGameObject();
  std::vector<Ref<Component>> components;
  components.reserve(object.ComponentCount());
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) components.emplace_back(&object.ComponentAt(i));

  bool described = false;
  for (const Ref<Component>& ref : components) {
    Component* component = ref.Get();
    // An earlier handler in this loop may have removed the component.
    if (!component) continue;
    const ClassDescription* declaring = nullptr;
    const MethodInfo* method = component->GetClass().FindMethod(methodName, &declaring);
    if (!method) continue;
    described = true;
    // The room itself does not pass for the host. A local copy meets the same test with LocalActor
    // as sender, so a call to All from a peer that is not the host is dropped at home too.
    if (method->IsHostAuthority() && (sender == kRoomActor || sender != HostActor())) {
      log.Warning(
          "Dropped host-authority RPC \"{0}\" on view {1}: sent by actor {2} from a peer that is not the "
          "host",
          methodName, viewId, sender);
      continue;
    }
    if (!method->Accepts(args)) {
      log.Warning("RPC \"{0}\" on view {1} from actor {2} dropped: {3}", methodName, viewId, sender,
                  method->Mismatch(args));
      continue;
    }
    try {
      // The method may be described by a base of the component's class, so the component is first
      // cast to the class that declares it.
      method->Invoke(declaring->Cast(*component), args, CallInfo{sender});
    } catch (const std::exception& e) {
      log.Error("Exception in RPC {0}.{1} on view {2}: {3}", declaring->Name(), methodName, viewId, e.what());
    }
  }
  // Stays quiet when a component had the method but refused the call, since that was logged in the
  // loop.
  if (!described) {
    log.Warning("RPC \"{0}\" from actor {1} dropped: view {2} ('{3}') has no method of that name", methodName,
                sender, viewId, objectName);
  }
}

void NetObjects::ReceiveSpawn(std::int32_t sender, const SpawnMessage& m) {
  Log& log = runtime_->Log();
  // Actor 3 may use 3001 to 3999, so 4001 from it is dropped. Sender 0 is no actor number and is
  // refused as well; its range would otherwise be 1 to 999, the scene's ids.
  if (!IsSpawnIdOf(sender, m.viewId)) {
    log.Warning("Spawn of '{0}' from actor {1} dropped: view id {2} is not one of that actor's", m.prefabPath,
                sender, m.viewId);
    return;
  }
  if (!IsPrefabPath(m.prefabPath)) {
    log.Warning("Spawn from actor {0} dropped: '{1}' is not a prefab path", sender, m.prefabPath);
    return;
  }
  if (!IsFinitePosition(m.position) || !IsUnitRotation(m.rotation)) {
    log.Warning("Spawn of '{0}' (view {1}) from actor {2} dropped: {3}", m.prefabPath, m.viewId, sender,
                PoseProblem(m.position));
    return;
  }
  // Find also clears a dead entry for this id, so only a view that is still live stops the spawn.
  if (NetView* existing = Find(m.viewId)) {
    log.Warning("Spawn of '{0}' from actor {1} dropped: view {2} exists already ('{3}')", m.prefabPath,
                sender, m.viewId, existing->Name());
    return;
  }
  const GameObject* prefab = prefabs_ ? prefabs_(m.prefabPath) : nullptr;
  if (!prefab || !prefab->GetComponent<NetView>()) {
    log.Warning("Spawn of '{0}' (view {1}) from actor {2} dropped: {3}", m.prefabPath, m.viewId, sender,
                prefab ? "the prefab has no NetView on its root" : "no prefab has that path");
    return;
  }
  Instantiate(*prefab, m, sender);
}

void NetObjects::ReceiveDestroy(std::int32_t sender, const DestroyMessage& m) {
  NetView* view = Find(m.viewId);
  if (!view) {
    // The owner and the host may both destroy a view at nearly the same time, so an unknown id is
    // only worth an info line.
    runtime_->Log().Info("Networked destroy of view {0} from actor {1} ignored: there is no such view",
                         m.viewId, sender);
    return;
  }
  // Messages from the room itself come from no actor, so the rule about owner and host is not put
  // to them.
  if (sender != kRoomActor && !MayDestroy(sender, view->Facts(), HostActor())) {
    runtime_->Log().Warning(
        "Networked destroy of view {0} from actor {1} dropped: it is neither the owner nor the host",
        m.viewId, sender);
    return;
  }
  Release(*view);
}

void NetObjects::ReceiveOwnership(std::int32_t sender, const OwnershipMessage& m) {
  NetView* view = Find(m.viewId);
  if (!view) {
    runtime_->Log().Warning("Ownership of view {0} from actor {1} dropped: there is no such view", m.viewId,
                            sender);
    return;
  }
  // Needs a bound session. Without this check a view could end up owned by an actor who has
  // already left.
  if (!session_->FindPlayer(m.newOwnerActor)) {
    runtime_->Log().Warning("Ownership of view {0} from actor {1} dropped: actor {2} is not in the room",
                            m.viewId, sender, m.newOwnerActor);
    return;
  }
  // The room hands views over in its own name, for instance when it gives one back to the host,
  // and that is not weighed as an actor's request.
  if (sender != kRoomActor) {
    switch (CheckTransfer(sender, view->Facts(), m.newOwnerActor, HostActor())) {
      case TransferVerdict::Allowed:
        break;
      case TransferVerdict::NotOwnerOrHost:
        runtime_->Log().Warning("Ownership of view {0} from actor {1} dropped: actor {2} owns it", m.viewId,
                                sender, view->OwnerActor());
        return;
      case TransferVerdict::StaysWithHost:
        runtime_->Log().Warning("Ownership of view {0} from actor {1} dropped: it stays with the host",
                                m.viewId, sender);
        return;
    }
  }
  SetOwner(*view, m.newOwnerActor);
}

void NetObjects::ReceiveStream(std::int32_t sender, const StreamMessage& m) {
  // Streams are frequent and unordered against the reliable channel: one for a view destroyed or
  // handed over a moment ago is normal, and is dropped without a word.
  auto it = views_.find(m.viewId);
  // The table is read directly rather than through Find, so a run of streams for an unknown scene
  // view does not scan the whole scene each time.
  NetView* view = it != views_.end() ? it->second.Get() : nullptr;
  if (!view || view->released_ || !MayStream(sender, view->Facts())) return;
  // The payload is meant for a TransformSync; on a view without one it is ignored.
  if (TransformSync* sync = view->GetComponent<TransformSync>()) sync->ReceiveStream(sender, m.payload);
}

// ---- room changes

void NetObjects::OnPlayerLeft(const NetPlayer& player) {
  // A scene view held by the leaver follows the host again; the room hands spawned ones over itself.
  for (NetView* view : Views()) {
    // Looks at the stored owner_, not the effective one: a view that merely follows the host holds
    // 0 and needs no change when the host leaves.
    if (view->IsSceneView() && view->owner_ == player.actorNumber) SetOwner(*view, 0);
  }
}

std::uint64_t NetObjects::CurrentRoomSerial() const {
  return session_ && session_->InRoom() ? session_->RoomSerial() : 0;
}

bool NetObjects::OfCurrentRoom(const NetView& view) const {
  // A view spawned outside any room carries serial 0. Without the test for 0 it would count as the
  // current room's whenever there is no room.
  return !view.IsSceneView() && CurrentRoomSerial() != 0 && view.roomSerial_ == CurrentRoomSerial();
}

// The news of a leave may come after the next room was entered (offline both happen at once, the
// callbacks a frame later): what that room spawned stays.
void NetObjects::OnLeftRoom() {
  // Spawned objects belong to the room; scene views go back to following the host.
  for (NetView* view : Views()) {
    if (OfCurrentRoom(*view)) continue;
    if (view->IsSceneView()) {
      // If the next room has already been entered, it may have given scene views their owners, so
      // these are left as they are. The field is set directly, so no owner change is announced.
      if (!session_->InRoom()) view->owner_ = 0;
    } else {
      Release(*view);
    }
  }
  // In a room already entered the counter keeps running, past the ids it has given out there.
  if (!session_->InRoom()) spawnCounter_ = 0;
}

void NetObjects::OnRoomJoined() {
  bool spawnedHere = false;
  for (NetView* view : Views()) {
    if (OfCurrentRoom(*view)) {
      spawnedHere = true;
    } else {
      // What was there before this room follows its host from now on, without an owner change
      // being announced.
      view->owner_ = 0;
    }
  }
  // Copies spawned before this news arrived have already used numbers, so the counter restarts
  // only when there are none.
  if (!spawnedHere) spawnCounter_ = 0;
  if (IsHost()) OnHostSwitched();
}

// Whoever hosts tells the room which scene views stay with it: the room creator when it enters, a
// new host in case the one before never loaded them.
void NetObjects::OnHostSwitched() {
  // Peers that are not the host have nothing to report, and the room would refuse their list.
  if (!IsHost()) return;
  std::vector<std::int32_t> kept;
  for (NetView* view : Views()) {
    if (view->IsKeptWithHost()) kept.push_back(view->ViewId());
  }
  // The list may be empty; TellKeptWithHost then sends nothing.
  TellKeptWithHost(std::move(kept));
}

}  // namespace sh
