#pragma once
// Engine-internal: one baked navigation mesh as Detour holds it, with the query and filter agents
// and paths use. Only the navigation module's sources include this.

#include <memory>
#include <string>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>

#include "platform/nav/nav_settings.h"

namespace sh::detail {

// Detour tile data, freed with Detour's allocator.
struct NavMeshBlob {
  struct Free {
    void operator()(unsigned char* data) const;
  };
  std::unique_ptr<unsigned char, Free> bytes;
  int size = 0;
};

class NavMesh {
 public:
  // Takes the data; null (with `error`) when Detour refuses it.
  static std::shared_ptr<NavMesh> Create(NavMeshBlob blob, const NavBakeSettings& settings, std::string& error);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  dtNavMeshQuery& Query() const { return *query_; }
  const dtQueryFilter& Filter() const { return filter_; }
  const NavBakeSettings& Settings() const { return settings_; }
  int PolygonCount() const;

  // How far from a point the mesh is searched for it: a little around the agent, an agent high.
  glm::vec3 SearchExtents() const;
  // The polygon and point of the mesh nearest `point` within `halfExtents`; false when none.
  bool Nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& ref, glm::vec3& nearest) const;

 private:
  NavMesh() = default;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  NavBakeSettings settings_;
};

}  // namespace sh::detail
