/*
 * Finds the mesh an object shows and keeps its renderer registered while enabled. The renderer
 * asks the MeshFilter beside it, which answers with its own mesh or a primitive held by the render
 * system. World bounds follow from that mesh and the current transform on every call, so they need
 * no update when the object moves.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/render_system.h"

namespace sh {

const Mesh* MeshFilter::SharedMesh() const {
  if (const Mesh* m = mesh.Get()) return m;
  if (primitive == PrimitiveType::None) return nullptr;
  return RenderSystem::Of(GetRuntime()).Primitive(primitive);
}

void MeshRenderer::SetMaterials(std::vector<Material*> list) {
  // The whole list is replaced. Null entries are kept, so positions in `materials` match those in
  // `list`.
  materials.clear();
  for (Material* m : list) materials.emplace_back(m);
}

const Mesh* MeshRenderer::SharedMesh() const {
  // The filter is remembered once found. While there is none, each call looks again, so a filter
  // added after the renderer is still picked up.
  if (!filter_) filter_ = GetComponent<MeshFilter>();
  return filter_ ? filter_->SharedMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  const Mesh* mesh = SharedMesh();
  if (!mesh) return Bounds{GetTransform().Position(), glm::vec3(0.f)};
  return mesh->LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

// Made here too, for a renderer that wakes disabled: animation may bind its materials before any
// renderer is enabled.
void MeshRenderer::Awake() { RenderSystem::Of(GetRuntime()); }

void MeshRenderer::OnEnable() {
  // Set before Register, so that code reached from there already sees the renderer as enabled;
  // OnDisable likewise clears it before Unregister.
  registered_ = true;
  RenderSystem::Of(GetRuntime()).Register(*this);
}

void MeshRenderer::OnDisable() {
  registered_ = false;
  RenderSystem::Of(GetRuntime()).Unregister(*this);
}

SH_DESCRIBE(MeshFilter) { d.Field("primitive", &MeshFilter::primitive).Field("mesh", &MeshFilter::mesh); }

SH_DESCRIBE(MeshRenderer) {
  d.Field("materials", &MeshRenderer::materials)
      .Field("isStatic", &MeshRenderer::isStatic)
      .Field("lightmapIndex", &MeshRenderer::lightmapIndex)
      .Field("lightmapScaleOffset", &MeshRenderer::lightmapScaleOffset)
      .Field("useLightProbes", &MeshRenderer::useLightProbes);
}

}  // namespace sh
