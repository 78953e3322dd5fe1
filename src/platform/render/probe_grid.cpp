/*
 * Answers nearest-probe queries through a grid, with the same result a full walk gives. Build
 * sizes the cells from the probes' bounds and sorts probe indices by cell; Nearest then searches
 * shell by shell around the point's cell, and GapBeyond tells it when the cells left cannot
 * matter. Each candidate goes through Offer, whose outcome does not depend on the order of offers,
 * so cells may be visited in any order. Build must run again after the positions change, since the
 * grid works on its own copy.
 */
#include "platform/render/probe_grid.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace sh {

namespace {
// Beyond this a coordinate's square may overflow: such probes and points are left to the walk.
constexpr float kLargest = 1e18f;
// About two probes to a cell: a few cells around a point hold its nearest four.
constexpr double kProbesPerCell = 2.0;

// Finiteness is tested first because a NaN can slip through std::max unnoticed. Two coordinates
// within the limit differ by at most 2e18, so three squares add up to about 1.2e37, well inside
// float range.
bool Usable(const glm::vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
         std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) < kLargest;
}

double CellCount(const glm::vec3& extent, double size) {
  double cells = 1.0;
  // A flat axis still counts as one cell. Doubles keep the product from overflowing while tiny
  // edges are being tried.
  for (int a = 0; a < 3; ++a) cells *= std::max(1.0, std::ceil(static_cast<double>(extent[a]) / size));
  return cells;
}

// The smallest cell edge giving no more than `target` cells over `extent` (largest axis > 0).
double CellEdgeFor(const glm::vec3& extent, double target) {
  const double largest = std::max({extent.x, extent.y, extent.z});
  // Bisection between an edge known to fit (the largest extent, giving one cell) and one known to
  // be too small (twice `target` cells along that axis alone). For 10 x 10 x 0 and a target of 8,
  // it closes in on 5, which gives 2 x 2 cells.
  double fits = largest, tooSmall = largest / (target * 2.0);
  for (int i = 0; i < 40; ++i) {
    const double mid = 0.5 * (fits + tooSmall);
    (CellCount(extent, mid) <= target ? fits : tooSmall) = mid;
  }
  // The upper end has passed the test at each step, so the target is never exceeded; the midpoint
  // might not have.
  return fits;
}
}  // namespace

void NearestProbes::Offer(float sqr, std::size_t index) {
  // Written as a negated comparison so that NaN is refused as well.
  if (!(sqr < std::numeric_limits<float>::max())) return;
  const std::pair<float, std::size_t> offered{sqr, index};
  // Pairs compare by distance, then index, which is what settles ties. Nothing here detects an
  // index offered twice, so a search must visit each probe once.
  if (!(offered < entries.back())) return;
  std::size_t slot = kCount - 1;
  for (; slot > 0 && offered < entries[slot - 1]; --slot) entries[slot] = entries[slot - 1];
  entries[slot] = offered;
}

float ProbeSqrDistance(const glm::vec3& probe, const glm::vec3& point) {
  const glm::vec3 d = probe - point;
  return glm::dot(d, d);
}

NearestProbes WalkNearestProbes(const std::vector<glm::vec3>& positions, std::size_t count, const glm::vec3& point) {
  NearestProbes nearest;
  count = std::min(count, positions.size());
  for (std::size_t i = 0; i < count; ++i) nearest.Offer(ProbeSqrDistance(positions[i], point), i);
  return nearest;
}

void ProbeGrid::Build(const std::vector<glm::vec3>& positions) {
  positions_ = positions;
  // A single unusable position turns the grid off for all queries, as bounds and cells could not
  // be computed reliably.
  indexed_ = !positions_.empty() && std::all_of(positions_.begin(), positions_.end(), Usable);
  cellStart_.clear();
  order_.clear();
  if (!indexed_) return;

  glm::vec3 low = positions_.front(), high = low;
  for (const glm::vec3& p : positions_) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const glm::vec3 extent = high - low;
  const double edge = std::max({extent.x, extent.y, extent.z}) > 0.f
                          ? CellEdgeFor(extent, std::max(1.0, static_cast<double>(positions_.size()) / kProbesPerCell))
                          : 1.0;
  origin_ = low;
  for (int a = 0; a < 3; ++a) {
    dims_[a] = static_cast<int>(std::max(1.0, std::ceil(static_cast<double>(extent[a]) / edge)));
    // Cells are fitted to each axis, so they need not be cubes. An axis without extent gets size 1
    // to avoid dividing by zero.
    cellSize_[a] = extent[a] > 0.f ? extent[a] / static_cast<float>(dims_[a]) : 1.f;
    inverseCellSize_[a] = 1.f / cellSize_[a];
  }
  const glm::vec3 reach = glm::max(glm::abs(low), glm::abs(high));
  // Rounding error grows with the size of the coordinates, so the margin is scaled by them instead
  // of being fixed.
  slack_ = 1e-5f * (std::max({reach.x, reach.y, reach.z}) + std::max({cellSize_.x, cellSize_.y, cellSize_.z}));

  // Probes by cell, each cell's in index order.
  std::vector<int> cellOf(positions_.size());
  cellStart_.assign(static_cast<std::size_t>(dims_[0] * dims_[1] * dims_[2]) + 1, 0);
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    const Cell c = CellOf(positions_[i]);
    cellOf[i] = CellIndex(c[0], c[1], c[2]);
    // Counted one place ahead, so that the running sum below leaves each cell's start in its own
    // place. Cells with 2, 0 and 3 probes give 0, 2, 0, 3 and then 0, 2, 2, 5.
    ++cellStart_[static_cast<std::size_t>(cellOf[i]) + 1];
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  order_.resize(positions_.size());
  // Write positions advance in a copy, because queries need the starts unchanged.
  std::vector<std::uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < positions_.size(); ++i) order_[filled[static_cast<std::size_t>(cellOf[i])]++] = static_cast<std::uint32_t>(i);
}

ProbeGrid::Cell ProbeGrid::CellOf(const glm::vec3& point) const {
  Cell cell;
  for (int a = 0; a < 3; ++a) {
    const float at = std::floor((point[a] - origin_[a]) * inverseCellSize_[a]);
    // Clamped while still a float, since casting an out-of-range value to int is undefined. Points
    // outside the grid get the closest border cell, and a probe on the upper bound gets the last
    // cell instead of one past it.
    cell[a] = static_cast<int>(std::clamp(at, 0.f, static_cast<float>(dims_[a] - 1)));
  }
  return cell;
}

NearestProbes ProbeGrid::Nearest(const glm::vec3& point, std::size_t count) const {
  count = std::min(count, positions_.size());
  if (!indexed_ || !Usable(point)) return WalkNearestProbes(positions_, count, point);
  NearestProbes nearest;
  const Cell centre = CellOf(point);
  for (int ring = 0;; ++ring) {
    // Shells do not overlap, so no probe is offered twice.
    SearchShell(centre, ring, point, count, nearest);
    const float gap = GapBeyond(centre, ring, point);
    if (gap < 0.f) break;
    const float farthest = nearest.entries.back().first;
    // Strictly beyond: a probe as near as the farthest kept may still win on its lower index.
    if (farthest < std::numeric_limits<float>::max() && gap * gap > farthest) break;
  }
  return nearest;
}

void ProbeGrid::SearchShell(const Cell& centre, int ring, const glm::vec3& point, std::size_t count,
                            NearestProbes& nearest) const {
  const auto first = [&](int a) { return std::max(0, centre[a] - ring); };
  const auto last = [&](int a) { return std::min(dims_[a] - 1, centre[a] + ring); };
  for (int z = first(2); z <= last(2); ++z)
    for (int y = first(1); y <= last(1); ++y) {
      const bool onShell = std::abs(z - centre[2]) == ring || std::abs(y - centre[1]) == ring;
      // Inside the shell in y and z only the two ends of the row in x are new.
      const int step = onShell || ring == 0 ? 1 : 2 * ring;
      // x is not clamped like y and z: a clamped start would make the long step miss the far end
      // of the row. Ring 1 visits 26 cells, eight full rows of three and two ends.
      for (int x = centre[0] - ring; x <= centre[0] + ring; x += step) {
        if (x < 0 || x >= dims_[0]) continue;
        const auto c = static_cast<std::size_t>(CellIndex(x, y, z));
        for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
          const std::uint32_t i = order_[k];
          // The grid indexes all probes, so those past the caller's count are filtered here.
          if (i < count) nearest.Offer(ProbeSqrDistance(positions_[i], point), i);
        }
      }
    }
}

float ProbeGrid::GapBeyond(const Cell& centre, int ring, const glm::vec3& point) const {
  float gap = std::numeric_limits<float>::max();
  bool beyond = false;
  for (int a = 0; a < 3; ++a) {
    if (centre[a] + ring + 1 < dims_[a]) {
      // Plane where the first unsearched cell on the upper side begins. With origin 0, cells of 5,
      // centre 1, ring 0 and a point at 7, the planes are 10 and 5, the distances 3 and 2, and the
      // gap is 2.
      const float edge = origin_[a] + static_cast<float>(centre[a] + ring + 1) * cellSize_[a];
      gap = std::min(gap, std::max(0.f, edge - point[a]));
      beyond = true;
    }
    if (centre[a] - ring - 1 >= 0) {
      const float edge = origin_[a] + static_cast<float>(centre[a] - ring) * cellSize_[a];
      gap = std::min(gap, std::max(0.f, point[a] - edge));
      beyond = true;
    }
  }
  if (!beyond) return -1.f;
  const float reach = std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
  // The margin makes the bound err on the low side, costing at most extra rings. It stops at zero
  // because a negative result would tell Nearest that no cells remain.
  return std::max(0.f, gap - slack_ - 1e-5f * reach);
}

}  // namespace sh
