#pragma once
// Baked lighting the game installs at run time (RenderSystem::SetLightmaps / SetLightProbes), so the
// house can switch between its lights-on and lights-off sets:
// - lightmaps light static objects: a mesh renderer's `lightmapIndex` picks an entry; its second
//   texture coordinates (or its first when it has none), scaled and offset by the renderer's
//   `lightmapScaleOffset`, look up the colour and the dominant direction of the light there;
// - light probes light every other object: second-order spherical harmonics, 9 coefficients per
//   colour channel, placed at the positions of the scene's LightProbeGroups (probe i of the set at
//   position i, groups in the order they were enabled: scene order for a loaded scene). An object takes a blend of the probes nearest to it.
//
// Coefficient order k = 0..8: 1, y, z, x, xy, yz, 3z^2 - 1, xz, x^2 - y^2 (with the usual
// real-harmonic constants), and the coefficients hold the diffuse light already convolved, so the
// light reaching a surface with normal n is sum(coefficient[k] * basis_k(n)).

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace sh {

class ProbeTree;
struct NearestProbes;
class Texture;

struct Lightmap {
  Ref<Texture> light;      // colour of the baked light (RGB)
  Ref<Texture> direction;  // dominant direction (RGB as xyz * 0.5 + 0.5) and directionality (A); may be null
};

struct ShProbe {
  std::array<glm::vec3, 9> coefficients{};  // coefficients[k] = (red, green, blue) of coefficient k

  // The probe that gives `color` from every direction.
  static ShProbe Constant(const glm::vec3& color);
  // The diffuse light arriving at a surface facing `normal` (unit length).
  glm::vec3 Evaluate(const glm::vec3& normal) const;
};

// The weighted mean of up to four probes nearest to `point`, by inverse squared distance; probe i at
// positions[i]. With no positions, probe 0 lights everything. Walks every probe.
ShProbe BlendProbes(const std::vector<ShProbe>& probes, const std::vector<glm::vec3>& positions,
                    const glm::vec3& point);
// The same blend, the nearest found through a tree over the positions.
ShProbe BlendProbesFromTree(const std::vector<ShProbe>& probes, const ProbeTree& tree, const glm::vec3& point);
// The same blend of nearest probes found already (among the first min(probes, positions) of them):
// what a frame uses, the nearest remembered while the object and the probes stand still.
ShProbe BlendNearestProbes(const std::vector<ShProbe>& probes, const NearestProbes& nearest);

// Where the installed probes stand.
class LightProbeGroup : public Behaviour {
  SH_CLASS(LightProbeGroup, Behaviour)

 public:
  std::vector<glm::vec3> positions;  // authored, local to the object

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sh
