// Probe light: the spherical-harmonics evaluation and the blend of the nearest probes.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/lighting.h"

namespace sh {
namespace {

TEST(ShProbe, AConstantProbeGivesItsColourFromEveryDirection) {
  const ShProbe probe = ShProbe::Constant({0.2f, 0.5f, 0.9f});
  const glm::vec3 directions[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, glm::normalize(glm::vec3(1, 2, 3))};
  for (const glm::vec3& n : directions) {
    const glm::vec3 c = probe.Evaluate(n);
    EXPECT_NEAR(c.r, 0.2f, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.9f, 1e-5f);
  }
}

TEST(ShProbe, LightFromAboveLightsUpwardFacesMost) {
  // The first-order band along y (coefficient 1) tilts the light towards +Y.
  ShProbe probe = ShProbe::Constant({0.3f, 0.3f, 0.3f});
  probe.coefficients[1] = glm::vec3(0.4f);
  const float up = probe.Evaluate({0, 1, 0}).r, side = probe.Evaluate({1, 0, 0}).r, down = probe.Evaluate({0, -1, 0}).r;
  EXPECT_GT(up, side);
  EXPECT_GT(side, down);
  EXPECT_NEAR(side, 0.3f, 1e-5f);
  EXPECT_GE(down, 0.f) << "never negative light";
}

TEST(ShProbe, AnObjectBlendsTheProbesNearestToIt) {
  const std::vector<ShProbe> probes = {ShProbe::Constant(glm::vec3(1.f)), ShProbe::Constant(glm::vec3(0.f)),
                                       ShProbe::Constant(glm::vec3(0.5f))};
  const std::vector<glm::vec3> at = {{0, 0, 0}, {2, 0, 0}, {50, 0, 0}};
  const glm::vec3 up(0, 1, 0);
  EXPECT_NEAR(BlendProbes(probes, at, {0, 0, 0}).Evaluate(up).r, 1.f, 1e-5f) << "standing on a probe";
  EXPECT_NEAR(BlendProbes(probes, at, {1, 0, 0}).Evaluate(up).r, 0.5f, 1e-2f) << "half way between two";
  const float nearFirst = BlendProbes(probes, at, {0.5f, 0, 0}).Evaluate(up).r;
  EXPECT_GT(nearFirst, 0.8f);
  EXPECT_NEAR(BlendProbes(probes, {}, {7, 7, 7}).Evaluate(up).r, 1.f, 1e-5f) << "no positions: probe 0";
  EXPECT_NEAR(BlendProbes({}, at, {0, 0, 0}).Evaluate(up).r, 0.f, 1e-6f) << "no probes: no light";
  // More probes than positions: the extra ones stand nowhere and are not blended in.
  EXPECT_NEAR(BlendProbes(probes, {{0, 0, 0}}, {3, 0, 0}).Evaluate(up).r, 1.f, 1e-5f);
}

}  // namespace
}  // namespace sh
