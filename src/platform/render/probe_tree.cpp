#include "platform/render/probe_tree.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <glm/common.hpp>

namespace sh {

namespace {
// Beyond this a coordinate's square may overflow: such probes and points are left to the walk.
constexpr float kLargest = 1e18f;
// Ranges this small are walked: cheaper than splitting them further.
constexpr std::size_t kLeafSize = 6;

bool Usable(const glm::vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
         std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) < kLargest;
}
}  // namespace

NearestProbes WalkNearestProbes(const std::vector<glm::vec3>& positions, std::size_t count, const glm::vec3& point) {
  NearestProbes nearest;
  count = std::min(count, positions.size());
  for (std::size_t i = 0; i < count; ++i) nearest.Offer(ProbeSqrDistance(positions[i], point), i);
  return nearest;
}

void ProbeTree::Build(const std::vector<glm::vec3>& positions) {
  positions_ = positions;
  indexed_ = !positions_.empty() && std::all_of(positions_.begin(), positions_.end(), Usable);
  order_.resize(positions_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  axis_.assign(positions_.size(), 0);
  if (indexed_) Split(0, order_.size());
}

void ProbeTree::Split(std::size_t begin, std::size_t end) {
  if (end - begin <= kLeafSize) return;
  glm::vec3 low = positions_[order_[begin]], high = low;
  for (std::size_t k = begin + 1; k < end; ++k) {
    low = glm::min(low, positions_[order_[k]]);
    high = glm::max(high, positions_[order_[k]]);
  }
  const glm::vec3 extent = high - low;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  const std::size_t middle = begin + (end - begin) / 2;
  const auto at = [&](std::size_t k) { return order_.begin() + static_cast<std::ptrdiff_t>(k); };
  std::nth_element(at(begin), at(middle), at(end),
                   [&](std::uint32_t a, std::uint32_t b) { return positions_[a][axis] < positions_[b][axis]; });
  axis_[middle] = static_cast<std::uint8_t>(axis);
  Split(begin, middle);
  Split(middle + 1, end);
}

NearestProbes ProbeTree::Nearest(const glm::vec3& point, std::size_t count) const {
  count = std::min(count, positions_.size());
  if (!indexed_ || !Usable(point)) return WalkNearestProbes(positions_, count, point);
  NearestProbes nearest;
  Search(0, order_.size(), point, count, nearest);
  return nearest;
}

void ProbeTree::Search(std::size_t begin, std::size_t end, const glm::vec3& point, std::size_t count,
                       NearestProbes& nearest) const {
  if (end - begin <= kLeafSize) {
    for (std::size_t k = begin; k < end; ++k)
      if (order_[k] < count) nearest.Offer(ProbeSqrDistance(positions_[order_[k]], point), order_[k]);
    return;
  }
  const std::size_t middle = begin + (end - begin) / 2;
  const std::uint32_t probe = order_[middle];
  const int axis = axis_[middle];
  const float split = positions_[probe][axis];
  if (probe < count) nearest.Offer(ProbeSqrDistance(positions_[probe], point), probe);
  // Every probe across the split is at least `gap` away along the axis, and float rounding keeps
  // that order, so its squared distance is at least gap * gap as computed here.
  const bool lowerFirst = point[axis] < split;
  const float gap = lowerFirst ? split - point[axis] : point[axis] - split;
  if (lowerFirst) Search(begin, middle, point, count, nearest);
  else Search(middle + 1, end, point, count, nearest);
  // Not strictly farther: an equally near probe may still win on its lower index.
  if (gap * gap > nearest.Farthest()) return;
  if (lowerFirst) Search(middle + 1, end, point, count, nearest);
  else Search(begin, middle, point, count, nearest);
}

}  // namespace sh
