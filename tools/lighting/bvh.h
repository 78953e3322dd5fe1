#pragma once
// The baker's ray caster: a bounding-volume hierarchy over world-space triangles, each tagged with
// the surface it belongs to, answering "does anything block this segment" and "what does this ray
// hit first". Triangles block from both sides. Built once; queries are const and thread-safe.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace sh::bake {

struct Triangle {
  glm::vec3 a, b, c;
  int surface = -1;  // the index of the surface (renderer) it came from
};

struct Hit {
  float distance = 0.f;
  int triangle = -1;
  float u = 0.f, v = 0.f;  // barycentric weights of b and c
};

class Bvh {
 public:
  explicit Bvh(std::vector<Triangle> triangles);

  // True when a triangle lies on the segment from `origin` along unit `direction` within
  // `maxDistance`; triangles of the surfaces in `ignore` are passed through.
  bool Occluded(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                const std::vector<int>* ignore = nullptr) const;
  // The nearest triangle along the ray within `maxDistance`.
  bool Nearest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Hit& hit) const;

  const Triangle& At(int index) const { return triangles_[static_cast<std::size_t>(index)]; }
  std::size_t Size() const { return triangles_.size(); }

 private:
  struct Node {
    glm::vec3 min, max;
    std::int32_t left = -1, right = -1;  // children of an inner node; -1 for a leaf
    std::int32_t first = 0, count = 0;    // a leaf's triangles
  };
  std::int32_t Build(std::int32_t first, std::int32_t count, std::vector<glm::vec3>& centroids);
  template <typename Visit>
  void Walk(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance, Visit visit) const;

  std::vector<Triangle> triangles_;
  std::vector<Node> nodes_;
};

}  // namespace sh::bake
