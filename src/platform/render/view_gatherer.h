#pragma once
// Inside the render module: builds what one camera draws (FrameLists) from what is registered with the
// RenderSystem: frustum and layer culling, the lights of each object, its ambient light (lightmap,
// blended probes or flat), particle quads, and the draw order. Reuses its lists: a steady frame
// allocates nothing.

#include <array>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/probe_tree.h"
#include "platform/render/renderer.h"

namespace sh {

class Material;
class Mesh;
class RenderSystem;
class StaticBatcher;
struct Bounds;

class ViewGatherer {
 public:
  ViewGatherer();
  ~ViewGatherer();

  void Gather(const RenderSystem& system, const StaticBatcher& batches, const ViewParams& view, int cullingMask,
              FrameLists& lists);

 private:
  struct Surface;
  struct CachedNearest;
  void GatherLights(const RenderSystem& system, FrameLists& lists);
  void GatherProbePositions(const RenderSystem& system);
  const NearestProbes& NearestTo(std::size_t slot, const glm::vec3& centre, std::size_t count);
  void AddSurface(const RenderSystem& system, const Surface& surface, FrameLists& lists);
  void ChooseLights(const Bounds& bounds, int layer, const std::vector<LightData>& lights, DrawItem& item) const;
  void AddParticles(const RenderSystem& system, const ViewParams& view, int cullingMask, FrameLists& lists);
  bool Visible(const Bounds& bounds) const;

  std::array<glm::vec4, 6> planes_{};
  glm::vec3 eye_{0.f};
  glm::vec3 forward_{0.f, 0.f, 1.f};
  std::vector<int> lightMasks_;
  std::vector<float> lightIntensity_;
  std::vector<glm::vec3> probePositions_;  // this frame's, gathered before the tree is checked against them
  ProbeTree probeTree_;
  std::uint64_t treeBuilds_ = 0;
  std::vector<CachedNearest> nearestCache_;  // by renderer, then batch, in the RenderSystem's order
  std::unique_ptr<Material> particleMaterial_;  // for particle systems without one
};

}  // namespace sh
