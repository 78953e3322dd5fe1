#pragma once
// Engine-internal: Recast's bake, from world triangles to Detour tile data (one tile).

#include <string>

#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"

namespace sh::detail {

// `settings` resolved. False, with the reason, when no walkable mesh comes out.
bool BuildNavMeshData(const TriangleSoup& input, const NavBakeSettings& settings, long long maxCells,
                      NavMeshBlob& out, std::string& error);

}  // namespace sh::detail
