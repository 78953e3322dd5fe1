#include "platform/net/view_rules.h"

#include <algorithm>

#include "platform/net/player_limits.h"

namespace sh {

static_assert(std::int64_t{kMaxActorNumber} * kViewsPerActor + kViewsPerActor - 1 <=
              std::numeric_limits<std::int32_t>::max());
static_assert(std::int64_t{kMaxActorNumber + 1} * kViewsPerActor + kViewsPerActor - 1 >
              std::numeric_limits<std::int32_t>::max());

bool IsSceneViewId(std::int32_t viewId) {
  return viewId > 0 && viewId <= kMaxSceneViewId;
}

bool IsActorNumber(std::int32_t actor) {
  return actor > 0 && actor <= kMaxActorNumber;
}

std::int64_t FirstSpawnId(std::int32_t actor) {
  return std::int64_t{actor} * kViewsPerActor + 1;
}

std::int64_t LastSpawnId(std::int32_t actor) {
  return std::int64_t{actor} * kViewsPerActor + kMaxSceneViewId;
}

bool IsSpawnIdOf(std::int32_t actor, std::int32_t viewId) {
  return IsActorNumber(actor) && viewId >= FirstSpawnId(actor) && viewId <= LastSpawnId(actor);
}

bool MayDestroy(std::int32_t actor, const ViewFacts& view, std::int32_t host) {
  return actor == host || (!IsSceneViewId(view.viewId) && view.owner == actor);
}

TransferVerdict CheckTransfer(std::int32_t actor, const ViewFacts& view, std::int32_t newOwner,
                              std::int32_t host) {
  if (view.keptWithHost && newOwner != host) return TransferVerdict::StaysWithHost;
  const bool taking = IsSceneViewId(view.viewId) && newOwner == actor;
  if (actor == view.owner || actor == host || taking) return TransferVerdict::Allowed;
  return TransferVerdict::NotOwnerOrHost;
}

bool MayStream(std::int32_t actor, const ViewFacts& view) {
  return actor == view.owner;
}

std::optional<std::string> CheckPrefabPath(std::string_view path) {
  if (auto problem = CheckText(path, kMaxPrefabPathBytes, "prefab path", false)) return problem;
  if (path.find_first_of("\\:") != std::string_view::npos)
    return std::string("The prefab path holds a backslash or a colon.");
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..")
      return std::string("The prefab path must be relative, with no empty, \".\" or \"..\" parts.");
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> CheckMethodName(std::string_view name) {
  return CheckText(name, kMaxMethodNameBytes, "method name", false);
}

}  // namespace sh
