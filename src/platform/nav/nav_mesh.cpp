/*
 * Holds a Detour mesh together with the query object that searches it, so both are made and freed
 * as a pair. Create takes over baked tile data and fails as a whole, and Nearest turns a free
 * point into a polygon reference and a point on the mesh for later path queries.
 */
#include "platform/nav/nav_mesh.h"

#include <algorithm>

#include <DetourAlloc.h>

namespace sh::detail {

namespace {
constexpr int kQueryNodes = 4096;
}

void NavMeshBlob::Free::operator()(unsigned char* data) const { dtFree(data); }

std::shared_ptr<NavMesh> NavMesh::Create(NavMeshBlob blob, const NavBakeSettings& settings, std::string& error) {
  std::shared_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = settings;
  mesh->mesh_ = dtAllocNavMesh();
  mesh->query_ = dtAllocNavMeshQuery();
  if (!mesh->mesh_ || !mesh->query_) {
    error = "out of memory";
    return nullptr;
  }
  // From here the mesh owns the data and frees it.
  if (dtStatusFailed(mesh->mesh_->init(blob.bytes.get(), blob.size, DT_TILE_FREE_DATA))) {
    error = "Detour refused the mesh data";
    return nullptr;
  }
  // Let go only after init has succeeded; when init fails the blob still owns the bytes and frees
  // them.
  blob.bytes.release();
  if (dtStatusFailed(mesh->query_->init(mesh->mesh_, kQueryNodes))) {
    error = "Detour could not make a query for the mesh";
    return nullptr;
  }
  return mesh;
}

NavMesh::~NavMesh() {
  // The query points into the mesh, so it goes first. Both calls accept null, which happens when
  // an allocation in Create failed.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMesh::PolygonCount() const {
  int count = 0;
  const dtNavMesh& mesh = *mesh_;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

glm::vec3 NavMesh::SearchExtents() const {
  // A radius of 0.5 searches 2 m to each side; a radius of 0.1 would give 0.4 and is raised to 1
  // m.
  const float across = std::max(1.f, 4.f * settings_.agentRadius);
  return {across, settings_.agentHeight, across};
}

bool NavMesh::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& ref, glm::vec3& nearest) const {
  ref = 0;
  float found[3] = {0, 0, 0};
  // Detour reports success even when no polygon lies in the box, and leaves ref at 0, so both are
  // tested.
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter_, &ref, found)) || ref == 0) return false;
  nearest = {found[0], found[1], found[2]};
  return true;
}

}  // namespace sh::detail
