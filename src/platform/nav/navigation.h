#pragma once
// Navigation: the navigation mesh of one runtime (Navigation::Of(runtime), made on first use), on
// Recast and Detour. A scene's NavMeshSettings bakes it from the scene's navigation-static
// geometry when the scene's objects wake; a bake whose inputs (triangles and settings) were baked
// before loads from the cache folder instead. NavAgents walk on it.
//
// The input is every enabled, solid collider on an active object marked NavigationStatic (or
// below one that includes its children), except colliders that move: those with a Rigidbody and
// character controllers. Triangles walked on face up (see TriangleSoup).
//
// A bake that fails (no geometry, settings that cannot work, a grid too large) is logged and leaves
// no mesh: agents then stand still and say why. A broken cache file is baked over.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/nav_settings.h"
#include "platform/physics/collider.h"

namespace sh {

class Runtime;
class Scene;

namespace detail {
class NavMesh;
}

struct NavBakeReport {
  bool ok = false;
  bool fromCache = false;
  int inputTriangles = 0;
  int polygons = 0;
  std::uint64_t inputHash = 0;
  std::string error;  // why there is no mesh
};

// The navigation-static triangles of a scene, in the scene's order.
TriangleSoup GatherNavigationInputs(const Scene& scene);

class Navigation {
 public:
  // Cells a bake may use at most (about 40 MB of voxels): beyond it, raise the cell size.
  static constexpr long long kMaxCells = 1ll << 22;

  static Navigation& Of(Runtime& runtime);
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Where baked meshes are kept between runs (made when first written); empty keeps none.
  void SetCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
  const std::filesystem::path& CacheFolder() const { return cacheFolder_; }

  // Replaces the mesh with one baked from the scene's navigation-static geometry (or from
  // `input`), or loaded from the cache when the same inputs were baked before.
  const NavBakeReport& Bake(const Scene& scene, const NavBakeSettings& settings);
  const NavBakeReport& Bake(const TriangleSoup& input, const NavBakeSettings& settings,
                            const std::string& what = "the mesh");
  void Clear();

  bool HasMesh() const { return mesh_ != nullptr; }
  // The settings of the current mesh, resolved.
  const NavBakeSettings& Settings() const { return settings_; }
  const NavBakeReport& LastBake() const { return report_; }
  // Changes whenever the mesh is replaced or cleared.
  std::uint64_t Generation() const { return generation_; }

  // The nearest point of the mesh within `maxDistance` of `point` on every axis; none when none.
  std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
  // The corners of the shortest path over the mesh, both ends included; empty when there is none.
  // A `to` that cannot be reached gives the path to the nearest point that can.
  std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;

  // Engine side: the mesh agents walk on.
  std::shared_ptr<detail::NavMesh> Mesh() const { return mesh_; }

 private:
  explicit Navigation(Runtime& runtime);
  const NavBakeReport& Fail(const std::string& what, std::string reason);

  Runtime& runtime_;
  std::filesystem::path cacheFolder_;
  std::shared_ptr<detail::NavMesh> mesh_;
  NavBakeSettings settings_;
  NavBakeReport report_;
  std::uint64_t generation_ = 0;
};

}  // namespace sh
