/*
 * Judges traffic about views against the room's record, then updates that record. Refuse changes
 * nothing and Apply checks nothing, so traffic must pass Refuse first and reach Apply before the
 * next packet is judged. Both work on the same map of views, where a missing record or an owner of
 * 0 means the host. The host is filled in when the record is read, so a change of host moves those
 * views without touching their records.
 */
#include "platform/net/room.h"

#include <algorithm>

#include "platform/core/format.h"

namespace sh {

std::vector<ConnectionId> Room::Connections(ConnectionId except) const {
  std::vector<ConnectionId> out;
  AppendConnections(out, except);
  return out;
}

void Room::AppendConnections(std::vector<ConnectionId>& out, ConnectionId except) const {
  for (const RoomMember& m : members) {
    if (m.connection != except) out.push_back(m.connection);
  }
}

// The pointer leads into the member list, so it must not be kept across a join or a leave.
const RoomMember* Room::FindActor(std::int32_t actor) const {
  for (const RoomMember& m : members) {
    if (m.actor == actor) return &m;
  }
  return nullptr;
}

std::int32_t Room::OwnerOf(std::int32_t viewId) const {
  auto it = views.find(viewId);
  return it != views.end() && it->second.owner != 0 ? it->second.owner : host;
}

bool Room::IsSpawned(std::int32_t viewId) const {
  auto it = views.find(viewId);
  return it != views.end() && it->second.spawner != 0;
}

// An id without a record is reported as the host's and not kept, so a scene view needs no record
// until something about it changes.
ViewFacts Room::Facts(std::int32_t viewId) const {
  auto it = views.find(viewId);
  if (it == views.end()) return ViewFacts{viewId, host, false};
  const View& view = it->second;
  return ViewFacts{viewId, view.owner != 0 ? view.owner : host, KeptWithHost(viewId, view.keptWithHost)};
}

// An empty result means the traffic is allowed.
std::optional<TrafficRefusal> Room::Refuse(std::int32_t actor, const TrafficHeader& h) const {
  if (h.IsStream()) {
    const ViewFacts view = Facts(h.viewId);
    if (MayStream(actor, view)) return std::nullopt;
    return TrafficRefusal{
        NetErrorCode::NotAllowed,
        Format("Actor {0} streamed view {1}, which actor {2} owns", actor, h.viewId, view.owner), true};
  }
  // An RPC is judged by its method name alone; who owns the view plays no part.
  if (h.IsRpc()) {
    if (auto problem = CheckMethodName(h.name)) return TrafficRefusal{NetErrorCode::InvalidRequest, *problem};
    return std::nullopt;
  }
  if (h.IsSpawn()) {
    if (!IsSpawnIdOf(actor, h.viewId)) {
      return TrafficRefusal{NetErrorCode::NotAllowed,
                            Format("Actor {0} spawns with view ids {1} to {2}, not {3}.", actor,
                                   FirstSpawnId(actor), LastSpawnId(actor), h.viewId)};
    }
    // Apply assigns the whole record, so a repeated spawn would overwrite the owner of a view that
    // still exists.
    if (views.contains(h.viewId))
      return TrafficRefusal{NetErrorCode::NotAllowed,
                            Format("View {0} already exists in the room.", h.viewId)};
    if (auto problem = CheckPrefabPath(h.name)) return TrafficRefusal{NetErrorCode::InvalidRequest, *problem};
    return std::nullopt;
  }
  const ViewFacts view = Facts(h.viewId);
  if (h.IsDestroy()) {
    if (MayDestroy(actor, view, host)) return std::nullopt;
    return TrafficRefusal{
        NetErrorCode::NotAllowed,
        Format("Actor {0} may not destroy view {1}: only its owner or the host may.", actor, h.viewId)};
  }
  if (h.IsOwnership()) {
    // Actor numbers start at 1, so this also turns away a new owner of 0, which the record
    // reserves for following the host.
    if (!FindActor(h.newOwnerActor)) {
      return TrafficRefusal{NetErrorCode::InvalidRequest,
                            Format("Actor {0} is not in the room.", h.newOwnerActor)};
    }
    // A scene view may have no record yet, so its id is enough. Other ids need a spawn, or Apply
    // would create records for views that do not exist.
    if (!IsSpawned(h.viewId) && !IsSceneViewId(h.viewId)) {
      return TrafficRefusal{NetErrorCode::InvalidRequest,
                            Format("View {0} is neither a scene view nor spawned.", h.viewId)};
    }
    switch (CheckTransfer(actor, view, h.newOwnerActor, host)) {
      case TransferVerdict::Allowed:
        return std::nullopt;
      case TransferVerdict::NotOwnerOrHost:
        return TrafficRefusal{
            NetErrorCode::NotAllowed,
            Format("Actor {0} may not give view {1} away: actor {2} owns it.", actor, h.viewId, view.owner)};
      case TransferVerdict::StaysWithHost:
        return TrafficRefusal{
            NetErrorCode::NotAllowed,
            Format("View {0} stays with the host: actor {1} may not have it.", h.viewId, h.newOwnerActor)};
    }
  }
  return std::nullopt;
}

void Room::Apply(std::int32_t actor, const TrafficHeader& h) {
  if (h.IsSpawn()) {
    views[h.viewId] = View{actor, actor, false};
  } else if (h.IsDestroy()) {
    // Entries left in the buffer would be replayed to later joiners for a view that is gone.
    PurgeView(h.viewId);
    views.erase(h.viewId);
  } else if (h.IsOwnership()) {
    // The first move of a scene view creates its record here, with spawner 0 and not kept.
    View& view = views[h.viewId];
    // A view kept with the host goes only to the host, which it follows anyway.
    view.owner = view.keptWithHost ? 0 : h.newOwnerActor;
  }
}

std::vector<std::int32_t> Room::KeepWithHost(const std::vector<std::int32_t>& viewIds) {
  std::vector<std::int32_t> reclaimed;
  for (std::int32_t viewId : viewIds) {
    View& view = views[viewId];
    view.keptWithHost = true;
    // Tested before the owner is cleared. With host 1, a view held by actor 3 is returned, while
    // one held by 1 or by nobody is not. An id listed twice is returned once, since its owner is 0
    // by the second pass.
    if (view.owner != 0 && view.owner != host) reclaimed.push_back(viewId);
    view.owner = 0;
  }
  return reclaimed;
}

void Room::PurgeView(std::int32_t viewId) {
  std::erase_if(buffer, [viewId](const BufferedEntry& e) { return e.viewId == viewId; });
}

}  // namespace sh
