#pragma once
// The rules of networked views: which ids exist, who may spawn with which, who may destroy, hand
// over or take a view, and what a prefab path or a method name may be. The room server enforces
// them on what it relays, and every client checks them again on what it sends and on what it
// receives; both call these functions, so the two sides cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

// Scene views (objects every peer's scene has) take ids 1 to 999. Actor A spawns with
// A x 1000 + 1 to A x 1000 + 999.
inline constexpr std::int32_t kViewsPerActor = 1000;
inline constexpr std::int32_t kMaxSceneViewId = kViewsPerActor - 1;
// The last actor whose whole range of spawn ids fits in 32 bits (its last id is 2147482999). A room
// gives out no actor number past it.
inline constexpr std::int32_t kMaxActorNumber = std::numeric_limits<std::int32_t>::max() / kViewsPerActor - 1;

inline constexpr std::size_t kMaxPrefabPathBytes = 256;
inline constexpr std::size_t kMaxMethodNameBytes = 128;

// The checks below run on every relayed packet, so they are inline.

inline bool IsSceneViewId(std::int32_t viewId) {
  return viewId > 0 && viewId <= kMaxSceneViewId;
}
// An actor number a room may give out: 1 to kMaxActorNumber.
inline bool IsActorNumber(std::int32_t actor) {
  return actor > 0 && actor <= kMaxActorNumber;
}
// The spawn ids of `actor`, in 64 bits so that any number may be asked about.
inline std::int64_t FirstSpawnId(std::int32_t actor) {
  return std::int64_t{actor} * kViewsPerActor + 1;
}
inline std::int64_t LastSpawnId(std::int32_t actor) {
  return std::int64_t{actor} * kViewsPerActor + kMaxSceneViewId;
}
// Whether `actor` may spawn with `viewId`: its own range, and it is an actor number at all.
inline bool IsSpawnIdOf(std::int32_t actor, std::int32_t viewId) {
  return IsActorNumber(actor) && viewId >= FirstSpawnId(actor) && viewId <= LastSpawnId(actor);
}

// One view as the rules see it; each side fills it from what it keeps.
struct ViewFacts {
  std::int32_t viewId = 0;
  std::int32_t owner = 0;     // who owns it now; a view that follows the host: the host
  bool keptWithHost = false;  // a scene view authored to stay with the host
};

// Keeps a view with the host only where that can hold: scene views. A spawned view is its spawner's.
inline bool KeptWithHost(std::int32_t viewId, bool authored) {
  return authored && IsSceneViewId(viewId);
}

// The host destroys any view; the owner of a spawned view destroys it too.
inline bool MayDestroy(std::int32_t actor, const ViewFacts& view, std::int32_t host) {
  return actor == host || (!IsSceneViewId(view.viewId) && view.owner == actor);
}

enum class TransferVerdict {
  Allowed,
  NotOwnerOrHost,  // only the owner or the host gives a view away; only scene views may be taken
  StaysWithHost,   // the view is kept with the host: it goes to nobody else
};
// `actor` asks to give `view` to `newOwner` (itself, to take it). The owner or the host may give any
// view to any member; anyone may take a scene view; a view kept with the host goes to nobody else.
// Whether `newOwner` is in the room is the caller's to check.
inline TransferVerdict CheckTransfer(std::int32_t actor, const ViewFacts& view, std::int32_t newOwner,
                                     std::int32_t host) {
  if (view.keptWithHost && newOwner != host) return TransferVerdict::StaysWithHost;
  const bool taking = IsSceneViewId(view.viewId) && newOwner == actor;
  if (actor == view.owner || actor == host || taking) return TransferVerdict::Allowed;
  return TransferVerdict::NotOwnerOrHost;
}

// Only the owner streams a view's pose.
inline bool MayStream(std::int32_t actor, const ViewFacts& view) {
  return actor == view.owner;
}

// Why `path` is not a prefab path, or nullopt. A prefab path names an asset inside the packaged
// data: 1 to 256 bytes of UTF-8 text, relative, segments joined by '/', none empty, "." or "..", no
// backslash or colon.
std::optional<std::string> CheckPrefabPath(std::string_view path);
// Why `name` is not a remote call's name, or nullopt: 1 to 128 bytes of text.
std::optional<std::string> CheckMethodName(std::string_view name);

}  // namespace sh
