#pragma once
// Finds the light probes nearest to a point without walking them all: a k-d tree over where the
// probes stand. A side of a split is skipped only when even its nearest possible probe is farther
// than the fourth nearest found, so the answer is the walk's own, ties included (see NearestProbes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace sh {

// The (squared distance, probe index) of up to four probes nearest to a point, nearest first, and
// among equally near ones the lower index first. Unfilled entries hold (max float, 0). Probes at a
// squared distance of max float or more (or not a number) are never taken.
struct NearestProbes {
  static constexpr std::size_t kCount = 4;
  std::array<std::pair<float, std::size_t>, kCount> entries;

  NearestProbes() { entries.fill({std::numeric_limits<float>::max(), 0}); }
  // Takes probe `index` at squared distance `sqr` if it is among the nearest so far.
  void Offer(float sqr, std::size_t index) {
    if (!(sqr < std::numeric_limits<float>::max())) return;
    const std::pair<float, std::size_t> offered{sqr, index};
    if (!(offered < entries.back())) return;
    std::size_t slot = kCount - 1;
    for (; slot > 0 && offered < entries[slot - 1]; --slot) entries[slot] = entries[slot - 1];
    entries[slot] = offered;
  }
  float Farthest() const { return entries.back().first; }
};

// The squared distance between a probe and a point, computed one way by every search.
inline float ProbeSqrDistance(const glm::vec3& probe, const glm::vec3& point) {
  const glm::vec3 d = probe - point;
  return glm::dot(d, d);
}

// The nearest of the first `count` positions, by walking them all.
NearestProbes WalkNearestProbes(const std::vector<glm::vec3>& positions, std::size_t count, const glm::vec3& point);

class ProbeTree {
 public:
  // Indexes `positions` (kept). Cheap enough to do whenever the probes move or change.
  void Build(const std::vector<glm::vec3>& positions);
  const std::vector<glm::vec3>& Positions() const { return positions_; }

  // The nearest of the first `count` positions, exactly as WalkNearestProbes finds them.
  NearestProbes Nearest(const glm::vec3& point, std::size_t count) const;

 private:
  void Split(std::size_t begin, std::size_t end);
  void Search(std::size_t begin, std::size_t end, const glm::vec3& point, std::size_t count,
              NearestProbes& nearest) const;

  std::vector<glm::vec3> positions_;
  bool indexed_ = false;  // false: every query walks (no probes, or some not finite)
  // The tree in place: the probe at the middle of a range splits it on axis_[middle], the lower
  // half at or below it, the upper half at or above it.
  std::vector<std::uint32_t> order_;
  std::vector<std::uint8_t> axis_;
};

}  // namespace sh
