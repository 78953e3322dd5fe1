/*
 * Pins the actor number limit to what 32 bits can hold, and checks prefab paths and method names,
 * giving the problem in words or nullopt.
 */
#include "platform/net/view_rules.h"

#include <algorithm>

#include "platform/net/player_limits.h"

namespace sh {

static_assert(std::int64_t{kMaxActorNumber} * kViewsPerActor + kViewsPerActor - 1 <=
              std::numeric_limits<std::int32_t>::max());
// One actor further, 2147483 x 1000 + 999 = 2147483999 is past 2147483647.
static_assert(std::int64_t{kMaxActorNumber + 1} * kViewsPerActor + kViewsPerActor - 1 >
              std::numeric_limits<std::int32_t>::max());

std::optional<std::string> CheckPrefabPath(std::string_view path) {
  if (auto problem = CheckText(path, kMaxPrefabPathBytes, "prefab path", false)) return problem;
  if (path.find_first_of("\\:") != std::string_view::npos)
    return std::string("The prefab path holds a backslash or a colon.");
  // The <= catches a trailing slash: for "a/" the second turn starts at 2, the size, and finds an
  // empty segment.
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
