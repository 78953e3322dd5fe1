#pragma once
// Inside the render module: merges static mesh renderers that share materials, lighting and a
// neighbourhood into one mesh each, so the house's walls and furniture cost a few draws. Checked every
// frame: a merged renderer that moved, was switched off or changed materials or mesh leaves the
// batches for good (it is drawn on its own from then on) and the batches are rebuilt once.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/mesh.h"

namespace sh {

class Material;
class MeshRenderer;

class StaticBatcher {
 public:
  struct Batch {
    std::unique_ptr<Mesh> mesh;  // in world space; lightmap coordinates already scaled and offset
    std::vector<Ref<Material>> materials;
    int lightmapIndex = -1;
    bool useLightProbes = true;
    int layer = 0;
    Bounds bounds;
  };

  // Side of the square cells (metres, in X and Z) that bound one batch, so lights stay local.
  static constexpr float kCellSize = 4.f;

  // Brings the batches up to date with the registered renderers.
  void Update(const std::vector<MeshRenderer*>& renderers);
  const std::vector<Batch>& Batches() const { return batches_; }
  // Times the batches were built (tests and benchmarks watch it).
  int Builds() const { return builds_; }

 private:
  struct Source {
    Ref<MeshRenderer> renderer;
    const Mesh* mesh = nullptr;
    std::uint64_t meshRevision = 0;
    glm::mat4 world{1.f};
    std::vector<const Material*> materials;
    int layer = 0;
    int lightmapIndex = -1;
    glm::vec4 lightmapScaleOffset{1.f};
    bool useLightProbes = true;
  };
  static bool Batchable(const MeshRenderer& renderer);
  static Source Snapshot(MeshRenderer& renderer);
  bool Unchanged(const Source& source) const;
  void Rebuild(const std::vector<MeshRenderer*>& renderers);

  std::vector<Source> sources_;
  std::vector<Batch> batches_;
  int builds_ = 0;
};

}  // namespace sh
