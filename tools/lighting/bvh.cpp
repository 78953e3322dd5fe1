/*
 * Builds a binary tree of axis-aligned boxes over the triangles, then casts rays by skipping the
 * boxes a ray misses. The constructor computes centroids and Build halves the range recursively,
 * reordering the triangles so that a leaf is just a contiguous run of them. Both queries go
 * through Walk, which hands them the triangles of each leaf it reaches; they differ in when they
 * stop. The triangle index in a hit refers to the reordered array, not to the order the caller
 * passed in.
 */
#include "bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace sh::bake {

namespace {
constexpr int kLeafSize = 4;

// Möller-Trumbore, both faces: the distance along the ray, or a negative number for a miss.
float Intersect(const Triangle& t, const glm::vec3& o, const glm::vec3& d, float& u, float& v) {
  const glm::vec3 e1 = t.b - t.a, e2 = t.c - t.a;
  const glm::vec3 p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  // The determinant shrinks with the triangle's area as well as with the angle, so degenerate
  // triangles miss along with parallel ones.
  if (std::fabs(det) < 1e-12f) return -1.f;
  const float inv = 1.f / det;
  const glm::vec3 s = o - t.a;
  u = glm::dot(s, p) * inv;
  if (u < 0.f || u > 1.f) return -1.f;
  const glm::vec3 q = glm::cross(s, e1);
  v = glm::dot(d, q) * inv;
  if (v < 0.f || u + v > 1.f) return -1.f;
  // Negative too when the triangle lies behind the origin, so callers need only test for a
  // positive distance.
  return glm::dot(e2, q) * inv;
}

// Slab test: the ray is inside the box between its last entry and its first exit over the three
// axes. Clamping the entry to 0 accepts an origin inside the box and rejects boxes behind it.
bool HitsBox(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& o, const glm::vec3& invD, float maxDistance) {
  const glm::vec3 t0 = (lo - o) * invD, t1 = (hi - o) * invD;
  const glm::vec3 near = glm::min(t0, t1), far = glm::max(t0, t1);
  const float enter = std::max({near.x, near.y, near.z, 0.f});
  const float exit = std::min({far.x, far.y, far.z, maxDistance});
  return enter <= exit;
}
}  // namespace

Bvh::Bvh(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
  std::vector<glm::vec3> centroids(triangles_.size());
  for (std::size_t i = 0; i < triangles_.size(); ++i)
    centroids[i] = (triangles_[i].a + triangles_[i].b + triangles_[i].c) / 3.f;
  nodes_.reserve(triangles_.size() / 2 + 1);
  if (!triangles_.empty()) Build(0, static_cast<std::int32_t>(triangles_.size()), centroids);
}

std::int32_t Bvh::Build(std::int32_t first, std::int32_t count, std::vector<glm::vec3>& centroids) {
  // Kept as an index, not a reference, because the recursive calls append to nodes_ and may
  // reallocate it: ten triangles make seven nodes, while the constructor reserves six.
  const auto index = static_cast<std::int32_t>(nodes_.size());
  nodes_.emplace_back();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  glm::vec3 clo = lo, chi = hi;
  for (std::int32_t i = first; i < first + count; ++i) {
    const Triangle& t = triangles_[static_cast<std::size_t>(i)];
    lo = glm::min(lo, glm::min(t.a, glm::min(t.b, t.c)));
    hi = glm::max(hi, glm::max(t.a, glm::max(t.b, t.c)));
    clo = glm::min(clo, centroids[static_cast<std::size_t>(i)]);
    chi = glm::max(chi, centroids[static_cast<std::size_t>(i)]);
  }
  // The padding gives some thickness to the box of a triangle lying flat in an axis plane.
  nodes_[static_cast<std::size_t>(index)].min = lo - glm::vec3(1e-4f);
  nodes_[static_cast<std::size_t>(index)].max = hi + glm::vec3(1e-4f);
  if (count <= kLeafSize) {
    nodes_[static_cast<std::size_t>(index)].first = first;
    nodes_[static_cast<std::size_t>(index)].count = count;
    return index;
  }
  // Split at the median along the widest spread of centroids (stable, so the tree is the same
  // every run).
  const glm::vec3 spread = chi - clo;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), first);
  // Halving by count rather than position leaves neither side empty, even when all centroids
  // coincide: five triangles split into 2 and 3.
  const std::int32_t half = count / 2;
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return centroids[static_cast<std::size_t>(a)][axis] < centroids[static_cast<std::size_t>(b)][axis];
  });
  // Centroids are permuted together with the triangles, since the child builds look both up by the
  // same index.
  std::vector<Triangle> sorted;
  std::vector<glm::vec3> sortedCentroids;
  sorted.reserve(order.size());
  sortedCentroids.reserve(order.size());
  for (std::int32_t i : order) {
    sorted.push_back(triangles_[static_cast<std::size_t>(i)]);
    sortedCentroids.push_back(centroids[static_cast<std::size_t>(i)]);
  }
  std::copy(sorted.begin(), sorted.end(), triangles_.begin() + first);
  std::copy(sortedCentroids.begin(), sortedCentroids.end(), centroids.begin() + first);
  const std::int32_t left = Build(first, half, centroids);
  const std::int32_t right = Build(first + half, count - half, centroids);
  nodes_[static_cast<std::size_t>(index)].left = left;
  nodes_[static_cast<std::size_t>(index)].right = right;
  return index;
}

// Depth-first; a visitor returning true ends the walk. maxDistance is a reference so that a
// visitor can shorten the ray while boxes are still waiting on the stack.
template <typename Visit>
void Bvh::Walk(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance, Visit visit) const {
  if (triangles_.empty()) return;
  // A zero component would give an infinite inverse, and 0 times infinity is NaN when the origin
  // lies on a box plane.
  const glm::vec3 invD(1.f / (direction.x != 0.f ? direction.x : 1e-30f), 1.f / (direction.y != 0.f ? direction.y : 1e-30f),
                       1.f / (direction.z != 0.f ? direction.z : 1e-30f));
  // Each level leaves at most one sibling waiting, and halving a 32-bit count keeps the depth near
  // 30, so 64 entries suffice.
  std::int32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
    if (!HitsBox(node.min, node.max, origin, invD, maxDistance)) continue;
    if (node.left < 0) {
      for (std::int32_t i = node.first; i < node.first + node.count; ++i)
        if (visit(i)) return;
      continue;
    }
    stack[top++] = node.left;
    stack[top++] = node.right;
  }
}

bool Bvh::Occluded(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   const std::vector<int>* ignore) const {
  bool blocked = false;
  Walk(origin, direction, maxDistance, [&](std::int32_t i) {
    const Triangle& t = triangles_[static_cast<std::size_t>(i)];
    if (ignore && std::find(ignore->begin(), ignore->end(), t.surface) != ignore->end()) return false;
    float u, v;
    const float d = Intersect(t, origin, direction, u, v);
    // Both bounds are strict, so a surface exactly at the origin or at the far end does not block.
    // A true result ends the walk, so no later triangle can overwrite it.
    blocked = d > 0.f && d < maxDistance;
    return blocked;
  });
  return blocked;
}

bool Bvh::Nearest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Hit& hit) const {
  bool found = false;
  Walk(origin, direction, maxDistance, [&](std::int32_t i) {
    float u, v;
    const float d = Intersect(triangles_[static_cast<std::size_t>(i)], origin, direction, u, v);
    if (d > 0.f && d < maxDistance) {
      maxDistance = d;  // Walk prunes boxes beyond the nearest hit so far
      hit = Hit{d, i, u, v};
      found = true;
    }
    // Never stops early, because leaves are not visited in order of distance. Without a hit, the
    // caller's hit is left untouched.
    return false;
  });
  return found;
}

}  // namespace sh::bake
