/*
 * Builds a static Bullet triangle mesh, world bounds and surface triangles from authored vertices
 * and indices. Bounds, surface and shape take their triangles from UsableIndices, so they agree on
 * which ones count. The Bullet shape owns scaled copies of the corners, so editing the mesh does
 * not touch a live shape; SetMesh reports the change through ShapeChanged instead.
 */
#include "platform/physics/mesh_collider.h"

#include <utility>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace sh {

namespace {

// The vertex and index arrays a Bullet mesh reads, kept alive by the shape that reads them.
struct MeshStorage {
  // Both arrays are flat, three numbers to an entry: 36 indices make 12 triangles, with a stride
  // of 12 bytes for 4-byte ints.
  MeshStorage(std::vector<float> v, std::vector<int> i)
      : vertices(std::move(v)),
        indices(std::move(i)),
        arrays(static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
               static_cast<int>(vertices.size() / 3), vertices.data(), 3 * static_cast<int>(sizeof(float))) {}
  std::vector<float> vertices;
  std::vector<int> indices;
  // Has to stay declared after the two vectors: members are built in declaration order, and this
  // one takes pointers into them.
  btTriangleIndexVertexArray arrays;
};

// The storage is the first base, so it is built before the shape that reads it.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
 public:
  // Bullet builds its bounding volume tree in this constructor, reading the arrays straight away.
  // The `true` asks for quantized, smaller tree nodes.
  OwnedMeshShape(std::vector<float> vertices, std::vector<int> indices)
      : MeshStorage(std::move(vertices), std::move(indices)), btBvhTriangleMeshShape(&arrays, true) {}
};

}  // namespace

SH_DESCRIBE(MeshCollider) {
  d.Field("vertices", &MeshCollider::vertices_).Field("indices", &MeshCollider::indices_);
}

// Stores the arrays unchecked; bad triangles are sorted out in UsableIndices each time the mesh is
// used.
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

std::vector<int> MeshCollider::UsableIndices(int* dropped) const {
  std::vector<int> usable;
  // Seven indices hold two whole triangles and one leftover, which counts as one dropped.
  int bad = static_cast<int>(indices_.size() % 3 != 0);  // a trailing partial triangle
  const int count = static_cast<int>(vertices_.size());
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const int a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    const bool inRange = a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count;
    // The range test comes first, so short-circuiting keeps a bad index from reading outside
    // `vertices_`.
    if (!inRange || !detail::IsFinite(vertices_[a]) || !detail::IsFinite(vertices_[b]) ||
        !detail::IsFinite(vertices_[c])) {
      ++bad;
      continue;
    }
    const glm::vec3 normal = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product is twice the area long, so its square at 1e-12 means an area of about
    // 5e-7, before scaling. Written as a negation so that NaN is dropped too.
    if (!(glm::dot(normal, normal) > 1e-12f)) {
      ++bad;
      continue;
    }
    usable.insert(usable.end(), {a, b, c});
  }
  if (dropped) *dropped = bad;
  return usable;
}

Bounds MeshCollider::ShapeBounds(const ShapeFrame& frame) const {
  const std::vector<int> usable = UsableIndices(nullptr);
  if (usable.empty()) return {frame.center, glm::vec3(0.f)};
  // Starts at a real corner, not at the centre, which may lie outside the mesh and would stretch
  // the box.
  Bounds bounds{frame.center + frame.rotation * (vertices_[usable[0]] * frame.scale), glm::vec3(0.f)};
  for (int i : usable) bounds.Encapsulate(frame.center + frame.rotation * (vertices_[i] * frame.scale));
  return bounds;
}

bool MeshCollider::ShapeContains(const ShapeFrame&, const glm::vec3&) const { return false; }

void MeshCollider::AppendShapeTriangles(const ShapeFrame& frame, TriangleSoup& out) const {
  for (int i : UsableIndices(nullptr)) {
    // Corners are not shared between triangles. Taking the size before the push keeps earlier
    // content valid: with 6 vertices already there, the first triangle gets 6, 7, 8.
    out.indices.push_back(static_cast<int>(out.vertices.size()));
    out.vertices.push_back(frame.center + frame.rotation * (vertices_[i] * frame.scale));
  }
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) const {
  int dropped = 0;
  std::vector<int> usable = UsableIndices(&dropped);
  // Warned about here alone; bounds and surface calls pass null for the count, so they stay quiet.
  if (dropped > 0)
    GetRuntime().Log().Warning("MeshCollider '{0}': {1} of its triangles have a bad index, corner or no area and are left out.",
                               Name(), dropped);
  if (usable.empty()) {
    GetRuntime().Log().Warning("MeshCollider '{0}': no usable triangles; it collides with nothing.", Name());
    return nullptr;
  }
  std::vector<float> corners;
  corners.reserve(vertices_.size() * 3);
  for (const glm::vec3& v : vertices_) {
    // Unused corners keep their slot, because leaving one out would shift the indices after it. No
    // usable triangle refers to a zeroed one.
    const glm::vec3 scaled = detail::IsFinite(v) ? v * scale : glm::vec3(0.f);
    corners.insert(corners.end(), {scaled.x, scaled.y, scaled.z});
  }
  return std::make_unique<OwnedMeshShape>(std::move(corners), std::move(usable));
}

}  // namespace sh
