#pragma once
// Finds the light probes nearest to a point without walking them all: a uniform grid of cells over
// where the probes stand, searched in rings outwards from the point's cell until no unsearched cell
// can hold anything nearer. The answer is the walk's own, ties included (see NearestProbes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace sh {

// The (squared distance, probe index) of up to four probes nearest to a point, nearest first, and
// among equally near ones the lower index first. Unfilled entries hold (max float, 0). Probes at a
// squared distance of max float or more (or not finite) are never taken.
struct NearestProbes {
  static constexpr std::size_t kCount = 4;
  std::array<std::pair<float, std::size_t>, kCount> entries;

  NearestProbes() { entries.fill({std::numeric_limits<float>::max(), 0}); }
  // Takes probe `index` at squared distance `sqr` if it is among the nearest so far.
  void Offer(float sqr, std::size_t index);
};

// The squared distance between a probe and a point, computed one way by every search.
float ProbeSqrDistance(const glm::vec3& probe, const glm::vec3& point);

// The nearest of the first `count` positions, by walking them all.
NearestProbes WalkNearestProbes(const std::vector<glm::vec3>& positions, std::size_t count, const glm::vec3& point);

class ProbeGrid {
 public:
  // Indexes `positions` (kept). Cheap enough to do whenever the probes move or change.
  void Build(const std::vector<glm::vec3>& positions);
  const std::vector<glm::vec3>& Positions() const { return positions_; }

  // The nearest of the first `count` positions, exactly as WalkNearestProbes finds them.
  NearestProbes Nearest(const glm::vec3& point, std::size_t count) const;

 private:
  using Cell = std::array<int, 3>;
  Cell CellOf(const glm::vec3& point) const;
  int CellIndex(int x, int y, int z) const { return (z * dims_[1] + y) * dims_[0] + x; }
  void SearchShell(const Cell& centre, int ring, const glm::vec3& point, std::size_t count,
                   NearestProbes& nearest) const;
  // A lower bound on the distance from `point` to any probe outside the cells within `ring` of
  // `centre`; negative when there are no such cells.
  float GapBeyond(const Cell& centre, int ring, const glm::vec3& point) const;

  std::vector<glm::vec3> positions_;
  bool indexed_ = false;  // false: every query walks (no probes, or some not finite)
  glm::vec3 origin_{0.f};
  glm::vec3 cellSize_{1.f};
  glm::vec3 inverseCellSize_{1.f};
  Cell dims_{1, 1, 1};
  float slack_ = 0.f;  // how far float rounding may put a probe outside its cell
  std::vector<std::uint32_t> cellStart_;  // probes of cell c: order_[cellStart_[c] .. cellStart_[c + 1])
  std::vector<std::uint32_t> order_;
};

}  // namespace sh
