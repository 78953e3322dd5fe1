/*
 * Turns registered renderers, static batches, lights, probes and particle systems into sorted draw
 * lists for one camera. Gather first sets the frustum planes, eye and forward axis, then collects
 * lights and probe positions, because adding a surface reads them. lightMasks_ and lightIntensity_
 * run parallel to the frame's light list, so one index serves the three. Probe lookups are
 * remembered between calls and repeated only when their inputs change.
 */
#include "platform/render/view_gatherer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/static_batcher.h"
#include "platform/render/texture.h"

namespace sh {

namespace {
// The range check comes first because shifting by a negative count or by 32 and more is undefined.
// Mask 5 admits layers 0 and 2.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) >> layer) & 1u; }
}  // namespace

// A mesh to draw with its materials: one renderer, or one static batch.
struct ViewGatherer::Surface {
  const Mesh* mesh;
  // Borrowed for the length of one AddSurface call, which copies the matrix into the draw item.
  const glm::mat4* model;
  Bounds bounds;
  const std::vector<Ref<Material>>* materials;
  int lightmapIndex;
  glm::vec4 lightmapScaleOffset;
  bool useLightProbes;
  int layer;
  std::size_t cacheSlot;  // its remembered nearest probes
};

// The nearest probes found for a centre, and what they were found among.
struct ViewGatherer::CachedNearest {
  glm::vec3 centre{0.f};
  std::size_t count = 0;
  std::uint64_t tree = 0;  // 0: nothing found yet (trees count from 1)
  NearestProbes nearest;
};

ViewGatherer::ViewGatherer() : particleMaterial_(std::make_unique<Material>()) {
  // Drawn with by particle systems that have no material of their own.
  particleMaterial_->renderMode = RenderMode::Additive;
}

ViewGatherer::~ViewGatherer() = default;

void ViewGatherer::Gather(const RenderSystem& system, const StaticBatcher& batches, const ViewParams& view,
                          int cullingMask, FrameLists& lists) {
  lists.Clear();
  const glm::mat4 viewProjection = view.projection * view.view;
  // A point is inside when its clip x, y and z each lie between -w and w. Written as row sums, x
  // >= -w becomes dot(r3 + r0, p) >= 0, so a plane's inside is its positive side.
  const glm::vec4 r0 = glm::row(viewProjection, 0), r1 = glm::row(viewProjection, 1),
                  r2 = glm::row(viewProjection, 2), r3 = glm::row(viewProjection, 3);
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  eye_ = view.position;
  // The third row of the view matrix, read column first as GLM stores it: the world direction in
  // which view-space z grows. Draw depths are measured along it.
  forward_ = glm::vec3(view.view[0][2], view.view[1][2], view.view[2][2]);

  // Must run before surfaces are added, as ChooseLights stores indices into the list filled here.
  GatherLights(system, lists);
  GatherProbePositions(system);

  // A slot of remembered nearest probes for each renderer and batch, by its place in the lists.
  if (nearestCache_.size() < system.renderers_.size() + batches.Batches().size())
    nearestCache_.resize(system.renderers_.size() + batches.Batches().size());
  // Static so that the pointer to it in each batch's surface stays valid.
  static const glm::mat4 kIdentity(1.f);
  std::size_t slot = 0;
  for (const MeshRenderer* r : system.renderers_) {
    // The slot is counted before any skip, so a culled or masked renderer does not shift the slots
    // of those after it. When the list itself changes, slots may pass to other renderers, which
    // costs a new lookup but no wrong result, since NearestTo compares the centre.
    const std::size_t rendererSlot = slot++;
    // Its triangles are already in a batch; adding it here would draw them twice.
    if (r->batched_) continue;
    const int layer = r->GetGameObject().Layer();
    if (!InMask(cullingMask, layer)) continue;
    const Mesh* mesh = r->SharedMesh();
    if (!mesh || r->materials.empty()) continue;
    const glm::mat4& model = r->GetTransform().LocalToWorldMatrix();
    const Bounds bounds = mesh->LocalBounds().Transformed(model);
    if (!Visible(bounds)) continue;
    AddSurface(system,
               Surface{mesh, &model, bounds, &r->materials, r->lightmapIndex, r->lightmapScaleOffset,
                       r->useLightProbes, layer, rendererSlot},
               lists);
  }
  for (const StaticBatcher::Batch& b : batches.Batches()) {
    const std::size_t batchSlot = slot++;
    if (!InMask(cullingMask, b.layer) || !Visible(b.bounds)) continue;
    // Batch vertices are in world space and their lightmap coordinates are already final, hence
    // the identity matrix and the scale of 1 with offset 0.
    AddSurface(system,
               Surface{b.mesh.get(), &kIdentity, b.bounds, &b.materials, b.lightmapIndex, glm::vec4(1.f, 1.f, 0.f, 0.f),
                       b.useLightProbes, b.layer, batchSlot},
               lists);
  }
  AddParticles(system, view, cullingMask, lists);

  // Nearest first lets the depth test reject hidden opaque pixels early, while blending needs the
  // farthest first. The sort is not stable, so items of equal depth may come in either order.
  std::sort(lists.opaque.begin(), lists.opaque.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
  std::sort(lists.transparent.begin(), lists.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

void ViewGatherer::GatherLights(const RenderSystem& system, FrameLists& lists) {
  lightMasks_.clear();
  lightIntensity_.clear();
  for (const Light* light : system.lights_) {
    // Skipped before anything is pushed, which keeps the three light lists in step.
    if (light->mode == LightMode::Baked || light->intensity <= 0.f) continue;
    const Transform& t = light->GetTransform();
    LightData d;
    d.type = static_cast<int>(light->type);
    d.position = t.Position();
    d.direction = glm::normalize(t.Forward());
    d.range = std::max(light->range, 1e-3f);
    d.color = glm::vec3(light->color) * light->intensity;
    // Spot angles are full cones, so they are halved. With both at 60 degrees the outer half is 30
    // and the inner is held at 29.99, which keeps the two cosines apart.
    const float outer = math::Clamp(light->spotAngle, 1.f, 179.f) * 0.5f;
    const float inner = math::Clamp(light->innerSpotAngle * 0.5f, 0.f, outer - 0.01f);
    d.cosOuter = std::cos(glm::radians(outer));
    d.cosInner = std::cos(glm::radians(inner));
    lists.lights.push_back(d);
    lightMasks_.push_back(light->cullingMask);
    // The brightest channel stands for the light's strength when lights compete for an object.
    lightIntensity_.push_back(light->intensity * std::max({light->color.r, light->color.g, light->color.b}));
  }
}

void ViewGatherer::GatherProbePositions(const RenderSystem& system) {
  probePositions_.clear();
  for (const LightProbeGroup* group : system.probeGroups_) {
    const glm::mat4& toWorld = group->GetTransform().LocalToWorldMatrix();
    // The w of 1 makes the group's translation apply to the point.
    for (const glm::vec3& p : group->positions) probePositions_.push_back(glm::vec3(toWorld * glm::vec4(p, 1.f)));
  }
  // The tree is built again only when a group comes, goes or moves: most frames it stands.
  if (probePositions_ != probeTree_.Positions()) {
    probeTree_.Build(probePositions_);
    // Advancing the number makes the remembered lookups stale at once, without walking the cache.
    ++treeBuilds_;
  }
}

// The reference points into nearestCache_, so it holds only until the cache is resized, which
// Gather does before adding surfaces.
const NearestProbes& ViewGatherer::NearestTo(std::size_t slot, const glm::vec3& centre, std::size_t count) {
  // The nearest probes depend only on the centre, the tree and how many of its probes the set
  // lights, never on the set's light: a switched set is blended from them at once.
  CachedNearest& cached = nearestCache_[slot];
  if (cached.tree != treeBuilds_ || cached.count != count || !(cached.centre == centre)) {
    cached.centre = centre;
    cached.count = count;
    cached.tree = treeBuilds_;
    cached.nearest = probeTree_.Nearest(centre, count);
  }
  return cached.nearest;
}

// Tests, for each plane, the box corner farthest along its normal: if that one is outside, so is
// the whole box. With normal (1, 0, 0) and w = 5, a box from x = -9 to -6 gives -6 + 5 = -1 and is
// culled. A box near a frustum corner can pass though it is outside, which only costs a draw.
bool ViewGatherer::Visible(const Bounds& bounds) const {
  for (const glm::vec4& plane : planes_) {
    const glm::vec3 n(plane);
    const glm::vec3 farthest(n.x >= 0.f ? bounds.Max().x : bounds.Min().x, n.y >= 0.f ? bounds.Max().y : bounds.Min().y,
                             n.z >= 0.f ? bounds.Max().z : bounds.Min().z);
    // The planes are not normalised, so only the sign of this sum has meaning, not its size as a
    // distance.
    if (glm::dot(n, farthest) + plane.w < 0.f) return false;
  }
  return true;
}

void ViewGatherer::ChooseLights(const Bounds& bounds, int layer, const std::vector<LightData>& lights,
                                DrawItem& item) const {
  // The strongest lights reaching the object, kept sorted; directional ones always come first.
  std::array<float, kMaxLightsPerDraw> scores{};
  item.lightCount = 0;
  for (std::size_t i = 0; i < lights.size(); ++i) {
    if (!InMask(lightMasks_[i], layer)) continue;
    const LightData& light = lights[i];
    // Type 0 keeps this top score and skips the range test, so distance does not matter to it.
    float score = std::numeric_limits<float>::max();
    if (light.type != 0) {
      const float sqr = bounds.SqrDistance(light.position);
      if (sqr > light.range * light.range) continue;
      // Strength 2 at 3 metres scores 2 / (1 + 9) = 0.2, behind strength 1 at 1 metre with 0.5.
      score = lightIntensity_[i] / (1.f + sqr);
    }
    std::size_t slot = item.lightCount;
    if (slot == kMaxLightsPerDraw) {
      // With the list full, a newcomer must beat the weakest entry, which it then overwrites; on a
      // tie the earlier light stays.
      if (score <= scores[kMaxLightsPerDraw - 1]) continue;
      slot = kMaxLightsPerDraw - 1;
    } else {
      ++item.lightCount;
    }
    // Moves weaker entries down one place: adding 0.7 to 0.9 and 0.5 shifts 0.5 to the third slot
    // and puts 0.7 in the second. Scores and indices have to move together.
    while (slot > 0 && scores[slot - 1] < score) {
      scores[slot] = scores[slot - 1];
      item.lights[slot] = item.lights[slot - 1];
      --slot;
    }
    scores[slot] = score;
    item.lights[slot] = static_cast<std::uint16_t>(i);
  }
}

// Works out depth, ambient light and lights once per surface, then pushes a copy of the item for
// each material that is set.
void ViewGatherer::AddSurface(const RenderSystem& system, const Surface& s, FrameLists& lists) {
  DrawItem item;
  item.mesh = s.mesh;
  item.model = *s.model;
  item.viewDepth = glm::dot(s.bounds.center - eye_, forward_);
  const std::vector<Lightmap>& lightmaps = system.lightmaps_;
  // Probes are tried only for a negative index. A surface whose index is out of range, or whose
  // lightmap has no light texture, keeps the item's default ambient.
  if (s.lightmapIndex >= 0 && static_cast<std::size_t>(s.lightmapIndex) < lightmaps.size() &&
      lightmaps[s.lightmapIndex].light) {
    item.ambient = AmbientKind::Lightmap;
    item.lightmapLight = lightmaps[s.lightmapIndex].light.Get();
    item.lightmapDirection = lightmaps[s.lightmapIndex].direction.Get();
    item.lightmapScaleOffset = s.lightmapScaleOffset;
  } else if (s.lightmapIndex < 0 && s.useLightProbes && !system.probes_.empty()) {
    item.ambient = AmbientKind::Probe;
    // Taken before the push, so it is the index the new probe is about to get.
    item.probe = static_cast<int>(lists.probes.size());
    // The lit set and the placed positions can differ in length; the smaller count keeps lookups
    // inside both.
    const std::size_t count = std::min(system.probes_.size(), probeTree_.Positions().size());
    lists.probes.push_back(BlendNearestProbes(system.probes_, NearestTo(s.cacheSlot, s.bounds.center, count)));
  }
  ChooseLights(s.bounds, s.layer, lists.lights, item);
  for (const Ref<Material>& m : *s.materials) {
    const Material* material = m.Get();
    if (!material) continue;
    item.material = material;
    (material->renderMode == RenderMode::Opaque ? lists.opaque : lists.transparent).push_back(item);
  }
}

void ViewGatherer::AddParticles(const RenderSystem& system, const ViewParams& view, int cullingMask,
                                FrameLists& lists) {
  // The first two rows of the view matrix are the camera's right and up axes in world space, so
  // quads built on them face the camera.
  const glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
  const glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
  for (const ParticleSystem* ps : system.particles_) {
    // Particle systems are filtered by layer but not tested against the frustum.
    if (ps->ParticleCount() == 0 || !InMask(cullingMask, ps->GetGameObject().Layer())) continue;
    DrawItem item;
    item.material = ps->material ? ps->material.Get() : particleMaterial_.get();
    item.firstParticleVertex = static_cast<std::uint32_t>(lists.particleVertices.size());
    // One depth for the whole system: it is sorted against other transparent items by its
    // transform's position, and its particles keep their own order.
    item.viewDepth = glm::dot(ps->GetTransform().Position() - eye_, forward_);
    for (const ParticleSystem::Particle& p : ps->Particles()) {
      const float half = ps->SizeAt(p) * 0.5f;
      const glm::vec4 color = ps->ColorAt(p);
      const glm::vec3 r = right * half, u = up * half;
      const ParticleVertex tl{p.position - r + u, {0.f, 1.f}, color}, tr{p.position + r + u, {1.f, 1.f}, color},
          br{p.position + r - u, {1.f, 0.f}, color}, bl{p.position - r - u, {0.f, 0.f}, color};
      // Two triangles sharing the diagonal from top left to bottom right, without an index buffer:
      // 3 particles add 18 vertices.
      lists.particleVertices.insert(lists.particleVertices.end(), {tl, tr, br, tl, br, bl});
    }
    item.particleVertexCount = static_cast<std::uint32_t>(lists.particleVertices.size()) - item.firstParticleVertex;
    lists.transparent.push_back(item);
  }
}

}  // namespace sh
