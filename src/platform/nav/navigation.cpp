/*
 * Keeps a runtime's current navigation mesh and answers position and path queries on it. Bake
 * resolves and checks the settings, drops bad triangles, hashes the rest, and then takes the mesh
 * from the cache or builds and stores it. Installing or clearing a mesh raises generation_, which
 * is how NavMeshSettings tells whether its own mesh is still the current one. A failed bake clears
 * the earlier mesh too, and without a mesh the queries return nothing.
 */
#include "platform/nav/navigation.h"

#include <cmath>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

namespace sh {

namespace {

// Starts empty, so that Navigation::Of can build the Navigation with its runtime on first use.
struct NavigationSlot {
  std::unique_ptr<Navigation> navigation;
};

// Sizes of the buffers handed to Detour. A route that needs more polygons or corners is cut off at
// these counts, and Detour still reports success.
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxPathCorners = 256;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Solid, enabled, active and still: what an agent walks on or around.
bool IsNavigationGeometry(const Collider& collider) {
  if (!collider.Enabled() || !collider.GetGameObject().ActiveInHierarchy() || collider.IsTrigger()) return false;
  // A character controller is itself a collider but moves about, so it must not be baked in as
  // ground.
  if (dynamic_cast<const CharacterController*>(&collider)) return false;
  // An enabled body on the object or above it means the collider can move. With the body disabled,
  // the collider counts as still.
  const Rigidbody* body = collider.GetComponentInParent<Rigidbody>();
  return !(body && body->Enabled());
}

// The input without triangles that have a corner that is not finite; `dropped` counts them.
TriangleSoup FiniteTriangles(const TriangleSoup& input, int& dropped) {
  TriangleSoup clean;
  dropped = 0;
  for (int t = 0; t < input.TriangleCount(); ++t) {
    const int* corner = &input.indices[static_cast<std::size_t>(3 * t)];
    bool usable = true;
    for (int k = 0; k < 3; ++k) {
      // The index range is tested before the vertex is read; && keeps a bad index from reaching
      // the array.
      usable = usable && corner[k] >= 0 && corner[k] < static_cast<int>(input.vertices.size()) &&
               Finite(input.vertices[static_cast<std::size_t>(corner[k])]);
    }
    if (!usable) {
      ++dropped;
      continue;
    }
    // Each kept triangle gets three vertices of its own, so the indices simply run 0, 1, 2 and on.
    // Vertices that no kept triangle uses are left behind, which matters because the bake takes
    // its bounds from the whole vertex list, and one infinite leftover would spoil them.
    for (int k = 0; k < 3; ++k) {
      clean.indices.push_back(static_cast<int>(clean.vertices.size()));
      clean.vertices.push_back(input.vertices[static_cast<std::size_t>(corner[k])]);
    }
  }
  return clean;
}

}  // namespace

TriangleSoup GatherNavigationInputs(const Scene& scene) {
  TriangleSoup soup;
  std::unordered_set<const Collider*> seen;
  for (const GameObject* object : scene.AllObjects()) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
    const NavigationStatic* mark = object->GetComponent<NavigationStatic>();
    if (!mark) continue;
    const std::vector<Collider*> colliders =
        mark->IncludeChildren() ? object->GetComponentsInChildren<Collider>() : object->GetComponents<Collider>();
    for (const Collider* collider : colliders) {
      // Marked objects can be nested, so the same collider may turn up under several of them;
      // insert reports a repeat as false, and its triangles are added once.
      if (seen.insert(collider).second && IsNavigationGeometry(*collider)) collider->AppendWorldTriangles(soup);
    }
  }
  return soup;
}

Navigation& Navigation::Of(Runtime& runtime) {
  NavigationSlot& slot = runtime.Global<NavigationSlot>();
  if (!slot.navigation) slot.navigation.reset(new Navigation(runtime));
  return *slot.navigation;
}

Navigation::Navigation(Runtime& runtime) : runtime_(runtime) {}
Navigation::~Navigation() = default;

// The generation goes up even when there was no mesh to drop. The mesh is shared, so another
// holder of the pointer keeps it alive past this call.
void Navigation::Clear() {
  mesh_.reset();
  ++generation_;
}

// Clears first, so a failed bake does not leave an earlier mesh in use. Fields of the report
// filled in before the failure, such as the triangle count, are kept.
const NavBakeReport& Navigation::Fail(const std::string& what, std::string reason) {
  Clear();
  report_.ok = false;
  report_.error = std::move(reason);
  runtime_.Log().Warning("Navigation: no mesh for {0}: {1}.", what, report_.error);
  return report_;
}

const NavBakeReport& Navigation::Bake(const Scene& scene, const NavBakeSettings& settings) {
  return Bake(GatherNavigationInputs(scene), settings, "scene '" + scene.Name() + "'");
}

const NavBakeReport& Navigation::Bake(const TriangleSoup& input, const NavBakeSettings& settings,
                                      const std::string& what) {
  // Callers get a reference to this one report, so the next bake overwrites what they were given.
  report_ = NavBakeReport{};
  // The resolved copy is used from here on: the builder divides by the cell sizes, and a 0 meaning
  // "default" must not reach it.
  const NavBakeSettings resolved = settings.Resolved();
  if (std::string problem = resolved.Problem(); !problem.empty()) return Fail(what, problem);
  int dropped = 0;
  const TriangleSoup clean = FiniteTriangles(input, dropped);
  if (dropped > 0)
    runtime_.Log().Warning("Navigation: {0} triangles of {1} have a corner that is missing or not finite; they are left out.",
                           dropped, what);
  report_.inputTriangles = clean.TriangleCount();
  if (clean.TriangleCount() == 0) return Fail(what, "it has no navigation-static geometry");
  report_.inputHash = detail::HashBakeInputs(clean, resolved);

  std::shared_ptr<detail::NavMesh> mesh;
  std::string problem;
  // A file that passes the cache's checks can still be refused by Detour in Create. Either way
  // mesh stays null and the bake below takes over.
  if (!cacheFolder_.empty()) {
    detail::NavMeshBlob cached;
    if (detail::LoadCachedNavMesh(cacheFolder_, report_.inputHash, cached, problem))
      mesh = detail::NavMesh::Create(std::move(cached), resolved, problem);
    if (!mesh && !problem.empty())
      runtime_.Log().Warning("Navigation: the cached mesh {0} is unusable ({1}); baking it again.",
                             detail::CacheFile(cacheFolder_, report_.inputHash).string(), problem);
    report_.fromCache = mesh != nullptr;
  }
  if (!mesh) {
    detail::NavMeshBlob baked;
    if (!detail::BuildNavMeshData(clean, resolved, kMaxCells, baked, problem)) return Fail(what, problem);
    // Storing comes before Create, which takes the bytes out of `baked`. A failed store costs a
    // warning, not the mesh.
    if (!cacheFolder_.empty() && !detail::StoreCachedNavMesh(cacheFolder_, report_.inputHash, baked, problem))
      runtime_.Log().Warning("Navigation: the mesh of {0} is not cached: {1}.", what, problem);
    mesh = detail::NavMesh::Create(std::move(baked), resolved, problem);
    if (!mesh) return Fail(what, problem);
  }
  mesh_ = std::move(mesh);
  ++generation_;
  settings_ = resolved;
  report_.ok = true;
  report_.polygons = mesh_->PolygonCount();
  return report_;
}

std::optional<glm::vec3> Navigation::SamplePosition(const glm::vec3& point, float maxDistance) const {
  // The negated comparison turns away NaN along with zero and negative distances.
  if (!mesh_ || !Finite(point) || !(maxDistance > 0.f) || !std::isfinite(maxDistance)) return std::nullopt;
  dtPolyRef ref = 0;
  glm::vec3 nearest(0.f);
  // The search area is a box reaching maxDistance along each axis, not a sphere.
  if (!mesh_->Nearest(point, glm::vec3(maxDistance), ref, nearest)) return std::nullopt;
  return nearest;
}

// Works in two steps: findPath gives the chain of polygons between the two points, and
// findStraightPath pulls a line taut through that chain and returns its corners. Both points are
// first moved onto the mesh, and if either has no polygon near it the result is empty.
std::vector<glm::vec3> Navigation::FindPath(const glm::vec3& from, const glm::vec3& to) const {
  if (!mesh_ || !Finite(from) || !Finite(to)) return {};
  const glm::vec3 extents = mesh_->SearchExtents();
  dtPolyRef startRef = 0, endRef = 0;
  glm::vec3 start(0.f), end(0.f);
  if (!mesh_->Nearest(from, extents, startRef, start) || !mesh_->Nearest(to, extents, endRef, end)) return {};
  dtNavMeshQuery& query = mesh_->Query();
  std::vector<dtPolyRef> polys(kMaxPathPolygons);
  int count = 0;
  if (dtStatusFailed(query.findPath(startRef, endRef, &start.x, &end.x, &mesh_->Filter(), polys.data(), &count,
                                    kMaxPathPolygons)) ||
      count == 0)
    return {};
  // A chain that stops short of the wanted polygon is a partial path. The end moves to the nearest
  // point of the last polygon reached, so that the corners finish inside the chain.
  if (polys[static_cast<std::size_t>(count - 1)] != endRef)
    query.closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], &end.x, &end.x, nullptr);
  std::vector<glm::vec3> corners(kMaxPathCorners);
  int cornerCount = 0;
  if (dtStatusFailed(query.findStraightPath(&start.x, &end.x, polys.data(), count, &corners[0].x, nullptr, nullptr,
                                            &cornerCount, kMaxPathCorners)))
    return {};
  // The buffer was made at full size for Detour to write into; this trims it to the corners it
  // filled.
  corners.resize(static_cast<std::size_t>(cornerCount));
  return corners;
}

}  // namespace sh
