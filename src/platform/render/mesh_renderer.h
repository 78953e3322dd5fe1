#pragma once
// What an object looks like: MeshFilter names the mesh (an authored primitive or a mesh asset), and
// MeshRenderer draws it with its materials. The first material is the surface; every further one
// draws the same mesh again over it (a highlight).
//
// Static renderers (`isStatic`) are merged with their neighbours that share materials into a few
// large draws. They should not move; one that moves, is switched off or changes materials leaves its
// batch and is drawn on its own from then on.

#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitive_mesh.h"

namespace sh {

class MeshFilter : public Component {
  SH_CLASS(MeshFilter, Component)

 public:
  // Authored: `mesh` wins when set.
  PrimitiveType primitive = PrimitiveType::None;
  Ref<Mesh> mesh;

  // The mesh drawn; null when there is none.
  const Mesh* SharedMesh() const;
};

class MeshRenderer : public Behaviour {
  SH_CLASS(MeshRenderer, Behaviour)

 public:
  // Authored.
  std::vector<Ref<Material>> materials;
  bool isStatic = false;
  int lightmapIndex = -1;  // the installed lightmap that lights this object; -1: lit by probes
  glm::vec4 lightmapScaleOffset{1.f, 1.f, 0.f, 0.f};
  bool useLightProbes = true;  // false: the scene's flat ambient light instead

  Material* GetMaterial() const { return materials.empty() ? nullptr : materials.front().Get(); }
  void SetMaterials(std::vector<Material*> list);

  const Mesh* SharedMesh() const;
  // The mesh's box in world space (empty at the origin when there is no mesh).
  Bounds WorldBounds() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class StaticBatcher;
  friend class ViewGatherer;
  bool registered_ = false;    // enabled on an active object
  bool batched_ = false;       // drawn through a static batch
  bool unbatchable_ = false;   // left its batch for good
  mutable Ref<MeshFilter> filter_;
};

}  // namespace sh
