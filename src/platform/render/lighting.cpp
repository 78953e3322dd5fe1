/*
 * Evaluates spherical-harmonic light probes and blends the ones nearest to a point. BlendProbes
 * and BlendProbesFromTree differ only in how they find the neighbours; both pass them to
 * BlendNearestProbes, which does the weighting. Both also limit the search to the shorter of the
 * probe and position lists, so an index that comes back is valid in each. The blend is itself a
 * probe, ready for Evaluate with any unit normal.
 */
#include "platform/render/lighting.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/probe_tree.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"

namespace sh {

namespace {
constexpr float kY0 = 0.282095f;  // 1 / (2 sqrt(pi))
constexpr float kY1 = 0.488603f;  // sqrt(3 / (4 pi))
constexpr float kY2 = 1.092548f;  // sqrt(15 / (4 pi))
constexpr float kY20 = 0.315392f;  // sqrt(5 / (16 pi))
constexpr float kY22 = 0.546274f;  // sqrt(15 / (16 pi))
}  // namespace

ShProbe ShProbe::Constant(const glm::vec3& color) {
  ShProbe probe;
  // Evaluate multiplies coefficient 0 by kY0, so the division cancels it: a channel of 1 is stored
  // as about 3.545 and comes back as 1. The other eight stay zero, which removes any dependence on
  // direction.
  probe.coefficients[0] = color / kY0;
  return probe;
}

glm::vec3 ShProbe::Evaluate(const glm::vec3& n) const {
  const std::array<float, 9> basis = {
      kY0,          kY1 * n.y,       kY1 * n.z,  kY1 * n.x, kY2 * n.x * n.y, kY2 * n.y * n.z,
      kY20 * (3.f * n.z * n.z - 1.f), kY2 * n.x * n.z, kY22 * (n.x * n.x - n.y * n.y)};
  glm::vec3 sum(0.f);
  for (std::size_t k = 0; k < 9; ++k) sum += coefficients[k] * basis[k];
  // A sum of so few harmonics can dip below zero facing away from a strong light, and negative
  // light would darken the surface.
  return glm::max(sum, glm::vec3(0.f));
}

ShProbe BlendNearestProbes(const std::vector<ShProbe>& probes, const NearestProbes& nearest) {
  if (probes.empty()) return ShProbe{};
  const auto& [nearestSqr, nearestIndex] = nearest.entries.front();
  // None near enough to weigh (no positions, or all out of reach): the first probe.
  if (nearestSqr == std::numeric_limits<float>::max()) return probes.front();
  // Within 0.1 mm of a probe that probe is taken whole, since 1 / sqr below would divide by zero
  // at the probe itself.
  if (nearestSqr < 1e-8f) return probes[nearestIndex];
  ShProbe blend;
  float total = 0.f;
  for (const auto& [sqr, index] : nearest.entries) {
    // The largest float marks an unused slot. Stopping at the first one relies on the entries
    // being sorted nearest first.
    if (sqr == std::numeric_limits<float>::max()) break;
    const float w = 1.f / sqr;
    for (std::size_t k = 0; k < 9; ++k) blend.coefficients[k] += probes[index].coefficients[k] * w;
    total += w;
  }
  // Dividing by the total makes the weights add up to 1: squared distances 1 and 4 weigh 1 and
  // 0.25, so the probes contribute 80% and 20%.
  for (glm::vec3& c : blend.coefficients) c /= total;
  return blend;
}

ShProbe BlendProbes(const std::vector<ShProbe>& probes, const std::vector<glm::vec3>& positions,
                    const glm::vec3& point) {
  return BlendNearestProbes(probes, WalkNearestProbes(positions, std::min(probes.size(), positions.size()), point));
}

ShProbe BlendProbesFromTree(const std::vector<ShProbe>& probes, const ProbeTree& tree, const glm::vec3& point) {
  return BlendNearestProbes(probes, tree.Nearest(point, std::min(probes.size(), tree.Positions().size())));
}

void LightProbeGroup::OnEnable() { RenderSystem::Of(GetRuntime()).Register(*this); }
void LightProbeGroup::OnDisable() { RenderSystem::Of(GetRuntime()).Unregister(*this); }

SH_DESCRIBE(LightProbeGroup) { d.Field("positions", &LightProbeGroup::positions); }

}  // namespace sh
