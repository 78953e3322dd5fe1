// The probe tree finds the very probes, weights and order the walk over every probe finds, and a
// frame sees a new lighting set, probes or objects that moved, and objects that came or went, at once.

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/lighting.h"
#include "platform/render/probe_tree.h"
#include "platform/render/recording_renderer.h"
#include "platform/render/render_fixture.h"

namespace sh::test {
namespace {

// The blend as the renderer made it before the tree: every probe walked, the four nearest kept sorted.
ShProbe WalkedBlend(const std::vector<ShProbe>& probes, const std::vector<glm::vec3>& positions, const glm::vec3& point) {
  if (probes.empty()) return ShProbe{};
  const std::size_t count = std::min(probes.size(), positions.size());
  if (count == 0) return probes.front();
  std::array<std::pair<float, std::size_t>, 4> nearest;
  nearest.fill({std::numeric_limits<float>::max(), 0});
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec3 d = positions[i] - point;
    const float sqr = glm::dot(d, d);
    if (sqr >= nearest.back().first) continue;
    nearest.back() = {sqr, i};
    std::sort(nearest.begin(), nearest.end());
  }
  if (nearest.front().first < 1e-8f) return probes[nearest.front().second];
  ShProbe blend;
  float total = 0.f;
  for (const auto& [sqr, index] : nearest) {
    if (sqr == std::numeric_limits<float>::max()) break;
    const float w = 1.f / sqr;
    for (std::size_t k = 0; k < 9; ++k) blend.coefficients[k] += probes[index].coefficients[k] * w;
    total += w;
  }
  for (glm::vec3& c : blend.coefficients) c /= total;
  return blend;
}

bool SameBits(const ShProbe& a, const ShProbe& b) {
  return std::memcmp(a.coefficients.data(), b.coefficients.data(), sizeof(a.coefficients)) == 0;
}

std::vector<ShProbe> RandomProbes(std::mt19937& random, std::size_t count) {
  std::uniform_real_distribution<float> value(-1.f, 1.f);
  std::vector<ShProbe> probes(count);
  for (ShProbe& p : probes)
    for (glm::vec3& c : p.coefficients) c = {value(random), value(random), value(random)};
  return probes;
}

glm::vec3 RandomIn(std::mt19937& random, const glm::vec3& low, const glm::vec3& high) {
  std::uniform_real_distribution<float> t(0.f, 1.f);
  return low + (high - low) * glm::vec3(t(random), t(random), t(random));
}

// Clouds of probe positions the house's sets resemble, and the ones that make ties.
enum class Cloud { Scattered, OneFloor, Lattice, Stacked, Few };

std::vector<glm::vec3> MakeCloud(Cloud cloud, std::mt19937& random) {
  std::vector<glm::vec3> at;
  const glm::vec3 low(-92.f, 0.f, -10.f), high(-62.f, 7.f, 12.f);
  switch (cloud) {
    case Cloud::Scattered:  // a house's worth, anywhere
      for (int i = 0; i < 615; ++i) at.push_back(RandomIn(random, low, high));
      break;
    case Cloud::OneFloor:  // all at one height: a flat grid
      for (int i = 0; i < 300; ++i) at.push_back(RandomIn(random, {low.x, 1.f, low.z}, {high.x, 1.f, high.z}));
      break;
    case Cloud::Lattice:  // a metre apart: many points equally near several probes
      for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 3; ++y)
          for (int z = 0; z < 7; ++z) at.emplace_back(x, y, z);
      break;
    case Cloud::Stacked:  // probes standing on one another
      for (int i = 0; i < 40; ++i) at.push_back(glm::vec3(static_cast<float>(i % 5), 0.f, 0.f));
      break;
    case Cloud::Few:
      at = {{0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, {0.f, 2.f, 0.f}};
      break;
  }
  return at;
}

// Points inside, around and far from the cloud, on its probes, and half way between them.
std::vector<glm::vec3> QueryPoints(const std::vector<glm::vec3>& cloud, std::mt19937& random) {
  glm::vec3 low = cloud.front(), high = low;
  for (const glm::vec3& p : cloud) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const glm::vec3 margin = (high - low) + glm::vec3(1.f);
  std::vector<glm::vec3> points;
  for (int i = 0; i < 400; ++i) points.push_back(RandomIn(random, low, high));
  for (int i = 0; i < 300; ++i) points.push_back(RandomIn(random, low - margin, high + margin));
  for (std::size_t i = 0; i < cloud.size(); i += 3) {
    points.push_back(cloud[i]);
    points.push_back(0.5f * (cloud[i] + cloud[(i * 7 + 1) % cloud.size()]));
    points.push_back(glm::round(cloud[i]) + glm::vec3(0.5f, 0.f, 0.5f));
  }
  for (const glm::vec3& far : {glm::vec3(1e4f, 0.f, 0.f), glm::vec3(0.f, -3e4f, 0.f), glm::vec3(-5e3f, 7e3f, 2e4f)})
    points.push_back(far);
  return points;
}

TEST(ProbeTree, FindsTheWalksNearestProbesWeightsAndOrder) {
  struct Case {
    const char* name;
    Cloud cloud;
    std::size_t setSize;  // probes in the set; fewer than positions leaves the rest out
  };
  const Case cases[] = {
      {"a house's scattered probes", Cloud::Scattered, 615}, {"one floor", Cloud::OneFloor, 300},
      {"a lattice, full of ties", Cloud::Lattice, 189},      {"probes on one another", Cloud::Stacked, 40},
      {"fewer than four probes", Cloud::Few, 3},              {"a set shorter than its positions", Cloud::Scattered, 100},
  };
  std::mt19937 random(20270102);
  for (const Case& c : cases) {
    const std::vector<glm::vec3> positions = MakeCloud(c.cloud, random);
    const std::vector<ShProbe> probes = RandomProbes(random, c.setSize);
    ProbeTree tree;
    tree.Build(positions);
    int differing = 0;
    for (const glm::vec3& point : QueryPoints(positions, random)) {
      const std::size_t count = std::min(probes.size(), positions.size());
      const NearestProbes found = tree.Nearest(point, count), walked = WalkNearestProbes(positions, count, point);
      const bool sameNearest = found.entries == walked.entries;
      const bool sameBlend = SameBits(BlendProbesFromTree(probes, tree, point), WalkedBlend(probes, positions, point)) &&
                             SameBits(BlendProbes(probes, positions, point), WalkedBlend(probes, positions, point));
      if ((!sameNearest || !sameBlend) && ++differing <= 3)
        ADD_FAILURE() << c.name << ": differs at (" << point.x << ", " << point.y << ", " << point.z << "), nearest "
                      << found.entries[0].second << " against " << walked.entries[0].second;
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

TEST(ProbeTree, EquallyNearProbesAreTakenLowestIndexFirst) {
  // The point is 1 from six probes; the four with the lowest indices win, nearest list in index order.
  const std::vector<glm::vec3> positions = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {9, 9, 9}};
  std::vector<glm::vec3> reversed(positions.rbegin() + 1, positions.rend());
  reversed.push_back(positions.back());
  for (const auto& at : {positions, reversed}) {
    ProbeTree tree;
    tree.Build(at);
    const NearestProbes nearest = tree.Nearest({0, 0, 0}, at.size());
    for (std::size_t i = 0; i < NearestProbes::kCount; ++i) {
      EXPECT_EQ(nearest.entries[i].second, i);
      EXPECT_FLOAT_EQ(nearest.entries[i].first, 1.f);
    }
  }
}

TEST(ProbeTree, ProbesThatAreNotFiniteAreNeverTaken) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<glm::vec3> positions = {{nan, 0, 0}, {1, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}, {0, 2, 0}};
  ProbeTree tree;
  tree.Build(positions);
  const NearestProbes nearest = tree.Nearest({0, 0, 0}, positions.size());
  EXPECT_EQ(nearest.entries[0], (std::pair<float, std::size_t>{1.f, 1}));
  EXPECT_EQ(nearest.entries[1], (std::pair<float, std::size_t>{4.f, 3}));
  EXPECT_EQ(nearest.entries[2].first, std::numeric_limits<float>::max()) << "two probes stand anywhere";
  const std::vector<ShProbe> probes = {ShProbe::Constant(glm::vec3(9.f)), ShProbe::Constant(glm::vec3(1.f)),
                                       ShProbe::Constant(glm::vec3(9.f)), ShProbe::Constant(glm::vec3(1.f))};
  EXPECT_NEAR(BlendProbesFromTree(probes, tree, {0, 0, 0}).Evaluate({0, 1, 0}).r, 1.f, 1e-5f);
}

// A probe-lit box in front of the camera among a lattice of probes.
class ProbeFrames : public RenderLogic {
 protected:
  ProbeFrames() {
    Material& m = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 1.f});
    box_ = &AddShape(ActiveScene(), PrimitiveType::Box, {0.3f, 0.2f, 5.4f}, glm::vec3(1.f), &m);
    AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 5.f});
    group_ = &ActiveScene().CreateGameObject("Probes").AddComponent<LightProbeGroup>();
    for (int x = -3; x <= 3; ++x)
      for (int y = -1; y <= 1; ++y)
        for (int z = 0; z <= 10; ++z) group_->positions.emplace_back(x * 1.5f, y * 1.5f, z * 1.5f);
    std::mt19937 random(7);
    on_ = RandomProbes(random, group_->positions.size());
    off_ = RandomProbes(random, group_->positions.size());
  }

  // The blend the frame drew the box with.
  ShProbe DrawnBlend() {
    const FrameLists& lists = OnlyView();
    const DrawItem& item = lists.opaque.at(0);
    EXPECT_EQ(item.ambient, AmbientKind::Probe);
    return lists.probes.at(static_cast<std::size_t>(item.probe));
  }
  // The walk's blend for a box where it and the probes stand now.
  ShProbe Expected(const std::vector<ShProbe>& set, const GameObject* box = nullptr) const {
    std::vector<glm::vec3> at;
    for (const glm::vec3& p : group_->positions) at.push_back(group_->GetTransform().TransformPoint(p));
    return WalkedBlend(set, at, (box ? box : box_)->GetTransform().Position());
  }

  GameObject* box_ = nullptr;
  LightProbeGroup* group_ = nullptr;
  std::vector<ShProbe> on_, off_;
};

TEST_F(ProbeFrames, TheNextFrameSeesTheSetSwitchedAndWhatMoved) {
  RenderSystem& render = RenderSystem::Of(runtime_);
  // A set of fewer probes than the groups place: the rest stand nowhere.
  const std::vector<ShProbe> shorter(on_.begin(), on_.begin() + 50);
  struct Step {
    const char* name;
    const std::vector<ShProbe>* set;
    glm::vec3 groupAt;
    glm::vec3 boxAt;
  };
  const Step steps[] = {
      {"lights on", &on_, {0.f, 0.f, 0.f}, {0.3f, 0.2f, 5.4f}},
      {"lights off", &off_, {0.f, 0.f, 0.f}, {0.3f, 0.2f, 5.4f}},
      {"lights on again", &on_, {0.f, 0.f, 0.f}, {0.3f, 0.2f, 5.4f}},
      {"a shorter set", &shorter, {0.f, 0.f, 0.f}, {0.3f, 0.2f, 5.4f}},
      {"the whole set back", &on_, {0.f, 0.f, 0.f}, {0.3f, 0.2f, 5.4f}},
      {"the probes moved", &on_, {0.4f, -0.2f, 0.7f}, {0.3f, 0.2f, 5.4f}},
      {"the box moved", &on_, {0.4f, -0.2f, 0.7f}, {-1.1f, 0.6f, 7.9f}},
      {"both still, lights off", &off_, {0.4f, -0.2f, 0.7f}, {-1.1f, 0.6f, 7.9f}},
  };
  for (const Step& s : steps) {
    render.SetLightProbes(*s.set);
    group_->GetTransform().SetPosition(s.groupAt);
    box_->GetTransform().SetPosition(s.boxAt);
    const ShProbe drawn = DrawnBlend();
    EXPECT_TRUE(SameBits(drawn, Expected(*s.set))) << s.name;
    EXPECT_FALSE(SameBits(drawn, Expected(s.set == &off_ ? on_ : off_))) << s.name << ": another set's light";
  }
}

TEST_F(ProbeFrames, RenderersComingAndGoingKeepTheirOwnLight) {
  // Renderers change places in the render system's list as they come and go; what was found for
  // the one before in that place is not taken for another.
  GameObject& other = AddShape(ActiveScene(), PrimitiveType::Box, {1.9f, -0.8f, 11.3f}, glm::vec3(1.f),
                               box_->GetComponent<MeshRenderer>()->materials.front().Get());
  RenderSystem::Of(runtime_).SetLightProbes(on_);
  struct Step {
    const char* name;
    bool boxOn, otherOn;
  };
  const Step steps[] = {{"both", true, true}, {"the first one off", false, true}, {"the first one back, last", true, true},
                        {"the second one off", true, false}, {"both again", true, true}};
  for (const Step& s : steps) {
    box_->GetComponent<MeshRenderer>()->SetEnabled(s.boxOn);
    other.GetComponent<MeshRenderer>()->SetEnabled(s.otherOn);
    const FrameLists& lists = OnlyView();
    ASSERT_EQ(lists.opaque.size(), static_cast<std::size_t>(s.boxOn + s.otherOn)) << s.name;
    for (const DrawItem& item : lists.opaque) {
      const bool isBox = glm::vec3(item.model[3]) == box_->GetTransform().Position();
      const ShProbe drawn = lists.probes.at(static_cast<std::size_t>(item.probe));
      EXPECT_TRUE(SameBits(drawn, Expected(on_, isBox ? box_ : &other))) << s.name << (isBox ? ": the first" : ": the second");
    }
  }
}

TEST_F(ProbeFrames, AGroupSwitchedOffTakesItsProbesAway) {
  RenderSystem::Of(runtime_).SetLightProbes(on_);
  const ShProbe withProbes = DrawnBlend();
  group_->SetEnabled(false);
  // No positions: the first probe lights everything.
  EXPECT_TRUE(SameBits(DrawnBlend(), on_.front()));
  group_->SetEnabled(true);
  EXPECT_TRUE(SameBits(DrawnBlend(), withProbes));
}

}  // namespace
}  // namespace sh::test
