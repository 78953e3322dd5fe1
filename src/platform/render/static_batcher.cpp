/*
 * Merges static mesh renderers into larger world-space meshes, so that a group can be drawn as
 * one. Update compares each merged renderer with the snapshot taken when it was merged; a change,
 * a vanished renderer or a new static one leads to Rebuild, which drops all batches and merges
 * again. Two flags on the renderers carry state between calls: batched_ marks those whose geometry
 * is in a batch, and unbatchable_ keeps a renderer out of later ones.
 */
#include "platform/render/static_batcher.h"

#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace sh {
namespace {

std::vector<const Material*> MaterialList(const MeshRenderer& renderer) {
  std::vector<const Material*> list;
  list.reserve(renderer.materials.size());
  for (const Ref<Material>& m : renderer.materials) list.push_back(m.Get());
  return list;
}

// Compares slot by slot, so the same materials in another order count as a change.
bool SameMaterials(const MeshRenderer& renderer, const std::vector<const Material*>& list) {
  if (renderer.materials.size() != list.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (renderer.materials[i].Get() != list[i]) return false;
  return true;
}

// What renderers must share to be drawn as one.
struct BatchKey {
  std::vector<const Material*> materials;
  int lightmapIndex;
  bool useLightProbes;
  int layer;
  int cellX;
  int cellZ;
  auto Tie() const { return std::tie(materials, lightmapIndex, useLightProbes, layer, cellX, cellZ); }
  bool operator<(const BatchKey& other) const { return Tie() < other.Tie(); }
};

// Adds one entry per vertex to all four vertex lists, even where the mesh has no UVs, so that they
// stay parallel. Indices shift by the vertices already there: after a mesh of 24, index 0 becomes
// 24.
void Append(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals,
            std::vector<glm::vec2>& uvs, std::vector<glm::vec2>& uv2s, std::vector<std::uint32_t>& triangles,
            const MeshRenderer& renderer) {
  const Mesh& mesh = *renderer.SharedMesh();
  const glm::mat4& world = renderer.GetTransform().LocalToWorldMatrix();
  // Plain `world` would tilt normals under uneven scale. With scale (2, 1, 1), normal (1, 1, 0)
  // becomes (0.5, 1, 0), still at right angles to the stretched surface.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
  const std::vector<glm::vec3> sourceNormals = mesh.NormalsOrComputed();
  const auto base = static_cast<std::uint32_t>(positions.size());
  const bool lightmapped = renderer.lightmapIndex >= 0;
  const glm::vec4 st = renderer.lightmapScaleOffset;
  for (int i = 0; i < mesh.VertexCount(); ++i) {
    positions.push_back(glm::vec3(world * glm::vec4(mesh.Positions()[i], 1.f)));
    const glm::vec3 n = normalMatrix * sourceNormals[i];
    // A zero normal is kept as it is, since normalizing it would divide by zero.
    normals.push_back(glm::length(n) > 0.f ? glm::normalize(n) : n);
    const glm::vec2 uv = mesh.Uvs().empty() ? glm::vec2(0.f) : mesh.Uvs()[i];
    uvs.push_back(uv);
    const glm::vec2 uv2 = mesh.Uv2s().empty() ? uv : mesh.Uv2s()[i];
    // Applied per vertex because members of one batch may have different scale and offset; the key
    // does not separate them. With (0.25, 0.25, 0.5, 0), uv2 (0.5, 0.5) becomes (0.625, 0.125).
    uv2s.push_back(lightmapped ? uv2 * glm::vec2(st.x, st.y) + glm::vec2(st.z, st.w) : uv2);
  }
  // A mirrored object turns its triangles inside out: put them right again.
  const bool mirrored = glm::determinant(glm::mat3(world)) < 0.f;
  const std::vector<std::uint32_t>& source = mesh.Triangles();
  for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
    triangles.push_back(base + source[i]);
    triangles.push_back(base + source[mirrored ? i + 2 : i + 1]);
    triangles.push_back(base + source[mirrored ? i + 1 : i + 2]);
  }
}

}  // namespace

bool StaticBatcher::Batchable(const MeshRenderer& renderer) {
  return renderer.isStatic && !renderer.unbatchable_;
}

StaticBatcher::Source StaticBatcher::Snapshot(MeshRenderer& renderer) {
  Source s;
  s.renderer = &renderer;
  s.mesh = renderer.SharedMesh();
  s.meshRevision = s.mesh ? s.mesh->Revision() : 0;
  s.world = renderer.GetTransform().LocalToWorldMatrix();
  s.materials = MaterialList(renderer);
  s.layer = renderer.GetGameObject().Layer();
  s.lightmapIndex = renderer.lightmapIndex;
  s.lightmapScaleOffset = renderer.lightmapScaleOffset;
  s.useLightProbes = renderer.useLightProbes;
  return s;
}

bool StaticBatcher::Unchanged(const Source& s) const {
  const MeshRenderer& r = *s.renderer.Get();
  const Mesh* mesh = r.SharedMesh();
  // Comparisons are exact, so the smallest move counts. Being switched off counts too, through
  // registered_. The mesh is checked for null before its revision is read.
  return r.registered_ && r.isStatic && mesh == s.mesh && mesh && mesh->Revision() == s.meshRevision &&
         r.GetTransform().LocalToWorldMatrix() == s.world && SameMaterials(r, s.materials) &&
         r.GetGameObject().Layer() == s.layer && r.lightmapIndex == s.lightmapIndex &&
         r.lightmapScaleOffset == s.lightmapScaleOffset && r.useLightProbes == s.useLightProbes;
}

void StaticBatcher::Update(const std::vector<MeshRenderer*>& renderers) {
  bool rebuild = false;
  // Goes through all sources even once a rebuild is certain: a changed renderer left unmarked
  // would be merged again in its new state.
  for (const Source& s : sources_) {
    MeshRenderer* r = s.renderer.Get();
    if (!r) {
      rebuild = true;
    } else if (!Unchanged(s)) {
      r->unbatchable_ = true;
      rebuild = true;
    }
  }
  for (std::size_t i = 0; i < renderers.size() && !rebuild; ++i)
    rebuild = Batchable(*renderers[i]) && !renderers[i]->batched_;
  if (rebuild) Rebuild(renderers);
}

void StaticBatcher::Rebuild(const std::vector<MeshRenderer*>& renderers) {
  // Must come before sources_ is cleared, as that list tells who carries the flag.
  for (const Source& s : sources_)
    if (MeshRenderer* r = s.renderer.Get()) r->batched_ = false;
  sources_.clear();
  batches_.clear();
  ++builds_;

  std::map<BatchKey, std::vector<MeshRenderer*>> groups;
  for (MeshRenderer* r : renderers) {
    if (!Batchable(*r)) continue;
    const Mesh* mesh = r->SharedMesh();
    if (!mesh || !mesh->Problem().empty()) {
      // Without this mark, Update would find the renderer batchable but not batched and rebuild on
      // every call.
      r->unbatchable_ = true;  // drawn (or refused, with the reason logged) on its own
      continue;
    }
    const glm::vec3 center = r->WorldBounds().center;
    // Grouping by cell keeps a batch's bounds local. Floor matters around zero: -0.5 and 0.5 cells
    // give -1 and 0, where a bare cast would put both in cell 0.
    BatchKey key{MaterialList(*r),
                 r->lightmapIndex,
                 r->useLightProbes,
                 r->GetGameObject().Layer(),
                 static_cast<int>(std::floor(center.x / kCellSize)),
                 static_cast<int>(std::floor(center.z / kCellSize))};
    groups[std::move(key)].push_back(r);
  }

  for (auto& [key, members] : groups) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs, uv2s;
    std::vector<std::uint32_t> triangles;
    Batch batch;
    batch.mesh = std::make_unique<Mesh>();
    batch.lightmapIndex = key.lightmapIndex;
    batch.useLightProbes = key.useLightProbes;
    batch.layer = key.layer;
    for (const Material* m : key.materials) batch.materials.emplace_back(const_cast<Material*>(m));
    for (MeshRenderer* r : members) {
      Append(positions, normals, uvs, uv2s, triangles, *r);
      r->batched_ = true;
      // Taken right after Append, so the snapshot holds the state that was merged.
      sources_.push_back(Snapshot(*r));
    }
    batch.mesh->SetPositions(std::move(positions));
    batch.mesh->SetNormals(std::move(normals));
    batch.mesh->SetUvs(std::move(uvs));
    batch.mesh->SetUv2s(std::move(uv2s));
    batch.mesh->SetTriangles(std::move(triangles));
    // The vertices are already in world space, so the local bounds are world bounds.
    batch.bounds = batch.mesh->LocalBounds();
    batches_.push_back(std::move(batch));
  }
}

}  // namespace sh
