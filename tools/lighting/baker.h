#pragma once
// Bakes one lighting set of a scene: for every lightmap texel, the light of the set's lights with
// soft shadows from the static geometry, plus the light that bounces around the texel's zone
// (each zone's reflected light spread over its surfaces, dimmed in corners by ambient occlusion);
// for every light probe, the same lights and bounce as second-order spherical harmonics.
//
// Texels are the centres of the lightmap pixels that a lightmapped surface covers in its atlas
// (its second texture coordinates, or its first, scaled and offset by its renderer). A one-pixel
// border around each is filled from the edge, so bilinear lookups never reach a neighbour.
// Deterministic: every texel and probe is computed on its own, from fixed sample patterns.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "bake_scene.h"
#include "platform/media/image.h"
#include "platform/render/lighting.h"

namespace sh::bake {

struct BakeSettings {
  int atlasSize = 1024;
  int threads = 6;
  int shadowSamples = 8;
  int occlusionRays = 24;
  float occlusionDistance = 0.9f;          // metres (indoors; outdoors three times that)
  float lightRadius = 0.06f;               // a lamp's size, for the softness of its shadows
  float sunSpread = 1.2f;                  // degrees: the softness of the moon's shadows
  glm::vec3 outdoorAmbient{0.016f, 0.02f, 0.035f};  // the night sky, outdoors
  glm::vec3 indoorAmbient{0.005f, 0.006f, 0.009f}; // what finds its way indoors when all is dark
};

struct BakedSet {
  std::vector<Image> light;      // per atlas: the light, gamma-encoded at half scale
  std::vector<Image> direction;  // per atlas: dominant direction (xyz * 0.5 + 0.5), directionality in alpha
  std::vector<ShProbe> probes;
  std::vector<glm::vec3> zoneBounce;  // the bounce light of each zone, for the report
};

class Baker {
 public:
  // Places the texels of every lightmapped surface (problems: overlaps, missing coordinates).
  Baker(const BakeScene& scene, const BakeSettings& settings);

  // The set made of the lights for which `inSet` is true.
  BakedSet Bake(const std::function<bool(const LightSource&)>& inSet) const;

  int AtlasCount() const { return atlases_; }
  std::size_t TexelCount() const { return texels_.size(); }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  struct Texel {
    int atlas, x, y;
    glm::vec3 position, normal;
    int surface, zone;
    float area;
    float occlusion = 1.f;  // the share of the hemisphere open to ambient light
  };
  void Rasterize(int surface);
  void ComputeOcclusion();
  glm::vec3 Direct(const glm::vec3& p, const glm::vec3& n, const std::vector<const LightSource*>& lights, unsigned seed,
                   glm::vec3* direction) const;
  float Visibility(const glm::vec3& from, const LightSource& light, unsigned seed) const;
  ShProbe Probe(const ProbePoint& probe, const std::vector<const LightSource*>& lights, const glm::vec3& ambient,
                unsigned seed) const;
  template <typename Work>
  void Parallel(std::size_t count, Work work) const;

  const BakeScene& scene_;
  BakeSettings settings_;
  Bvh bvh_;
  int atlases_ = 0;
  std::vector<Texel> texels_;
  std::vector<std::vector<int>> owner_;  // per atlas, per pixel: its texel, -1 none
  std::vector<std::string> problems_;
};

}  // namespace sh::bake
