/*
 * Turns a built scene into the flat lists the baker works on: surfaces, shadow triangles, lights,
 * probes and zones. Zones are numbered first (outdoors, then rooms, then the caller's own zones),
 * because surfaces, lights and probes are all given zone numbers from that list. Surfaces come
 * next, since triangles and lights refer to them by index. A mesh that cannot be used is noted in
 * problems and left out, and reading goes on.
 */
#include "bake_scene.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/trigonometric.hpp>

#include "location/interactable_object.h"
#include "location/room.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace sh::bake {

namespace {

// Squares each channel, treating stored colours as gamma 2: 0.5 becomes 0.25. The baker's output
// uses the matching square root.
glm::vec3 Linear(const glm::vec3& gamma) { return gamma * gamma; }

// The mean colour of a texture, linear.
glm::vec3 MeanColor(const Texture& texture) {
  // A texture without usable pixels counts as white, which leaves the material's colour as it is
  // when multiplied.
  const Image& image = texture.Pixels();
  if (!image.Valid()) return glm::vec3(1.f);
  glm::dvec3 sum(0.0);
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  for (std::size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c) {
      // Each pixel is made linear before it is summed. A texture half black and half white gives
      // 0.5; averaging the stored values first would give 0.25. Alpha plays no part.
      const double v = image.rgba[i * 4 + static_cast<std::size_t>(c)] / 255.0;
      sum[c] += v * v;
    }
  return glm::vec3(sum / static_cast<double>(pixels));
}

// Joins the names from the root down with slashes. Own zones are matched against this exact text,
// so renaming a parent changes which objects belong to one.
std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
  return path;
}

// The own zone whose object (named by its path, "Truck/Inside") holds `object`, else 0 (the outdoors).
int OwnZone(const GameObject& object, const std::vector<std::string>& zones, const std::vector<std::string>& ownZones) {
  // Climbs from the object itself, so with nested own zones the innermost wins. Each name in
  // ownZones must already be in zones, or the second search would give an index past the end;
  // ReadBakeScene adds them before its first call.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    const std::string path = PathOf(t->GetGameObject());
    if (std::find(ownZones.begin(), ownZones.end(), path) != ownZones.end())
      return static_cast<int>(std::find(zones.begin(), zones.end(), path) - zones.begin());
  }
  return 0;
}

// Appends the surface's triangles in world space, each marked with the surface's index. Leftover
// indices that do not make a full triangle are ignored.
void AddTriangles(const Surface& s, int index, std::vector<Triangle>& out) {
  const std::vector<glm::vec3>& p = s.mesh->Positions();
  const std::vector<std::uint32_t>& t = s.mesh->Triangles();
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Triangle tri;
    tri.a = glm::vec3(s.world * glm::vec4(p[t[i]], 1.f));
    tri.b = glm::vec3(s.world * glm::vec4(p[t[i + 1]], 1.f));
    tri.c = glm::vec3(s.world * glm::vec4(p[t[i + 2]], 1.f));
    tri.surface = index;
    out.push_back(tri);
  }
}

}  // namespace

// Where rooms overlap, the earlier one wins. The 1 + i relies on rooms and zones being filled side
// by side, right after the outdoors entry.
int BakeScene::ZoneAt(const glm::vec3& point, int fallback) const {
  // The first room that holds the point, as RoomManager::GetRoom answers.
  for (std::size_t i = 0; i < rooms.size(); ++i)
    if (rooms[i]->Contains(point)) return 1 + static_cast<int>(i);
  return fallback;
}

BakeScene ReadBakeScene(const Scene& scene, const std::vector<std::string>& ownZones) {
  BakeScene out;
  out.zones.push_back("Outdoors");
  for (const Room* room : scene.FindObjectsOfType<Room>()) {
    out.rooms.push_back(room);
    out.zones.push_back(room->Name());
  }
  // Own zones follow the rooms: with three rooms, the first own zone is number 4.
  for (const std::string& root : ownZones) out.zones.push_back(root);

  for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
    // What players and the ghost move or use (doors, switches, loose things) casts no baked shadow.
    if (!r->Enabled() || r->GetGameObject().GetComponentInParent<InteractableObject>()) continue;
    const Mesh* mesh = r->SharedMesh();
    const Material* material = r->GetMaterial();
    if (!mesh || !material) continue;
    if (!mesh->Problem().empty()) {
      out.problems.push_back(PathOf(r->GetGameObject()) + ": " + mesh->Problem());
      continue;
    }
    Surface s;
    s.name = PathOf(r->GetGameObject());
    s.mesh = mesh;
    s.world = r->GetTransform().LocalToWorldMatrix();
    // The inverse transpose keeps normals perpendicular under uneven scale: stretched by 2 along
    // x, the normal (1, 1, 0) becomes (0.5, 1, 0). The length is not kept, so the baker normalizes
    // after interpolating.
    s.normalMatrix = glm::inverseTranspose(glm::mat3(s.world));
    s.albedo = Linear(glm::vec3(material->color));
    if (const Texture* texture = material->texture.Get()) s.albedo *= MeanColor(*texture);
    // Surfaces that are not opaque still take baked light; they are only left out of the shadow
    // triangles.
    s.occludes = material->renderMode == RenderMode::Opaque;
    s.lightmapIndex = r->lightmapIndex;
    s.scaleOffset = r->lightmapScaleOffset;
    s.zone = OwnZone(r->GetGameObject(), out.zones, ownZones);
    const sh::Bounds bounds = r->WorldBounds();
    s.boundsMin = bounds.Min();
    s.boundsMax = bounds.Max();
    out.surfaces.push_back(std::move(s));
  }
  for (std::size_t i = 0; i < out.surfaces.size(); ++i)
    if (out.surfaces[i].occludes) AddTriangles(out.surfaces[i], static_cast<int>(i), out.triangles);

  for (Light* light : scene.FindObjectsOfType<Light>()) {
    if (light->mode != LightMode::Baked || !light->Enabled() || light->intensity <= 0.f) continue;
    LightSource l;
    l.name = PathOf(light->GetGameObject());
    l.kind = light->type == LightType::Directional ? LightKind::Directional
             : light->type == LightType::Spot      ? LightKind::Spot
                                                   : LightKind::Point;
    const Transform& t = light->GetTransform();
    l.position = t.Position();
    l.direction = glm::normalize(t.Forward());
    l.color = glm::vec3(light->color) * light->intensity;
    // Falloff divides by the range, so it must not be zero.
    l.range = std::max(light->range, 1e-3f);
    // The light's angles span the whole cone; the cosines need half of it. The inner half-angle
    // stays at least 0.01 degrees below the outer one, since SmoothStep divides by the difference
    // of their cosines. A 60 degree cone with an equal inner angle gives 30 and 29.99.
    const float outer = std::clamp(light->spotAngle, 1.f, 179.f) * 0.5f;
    const float inner = std::clamp(light->innerSpotAngle * 0.5f, 0.f, outer - 0.01f);
    l.cosOuter = std::cos(glm::radians(outer));
    l.cosInner = std::cos(glm::radians(inner));
    l.tag = light->GetGameObject().Tag();
    // A negative value means the room is still to be looked up, with the own zone packed inside:
    // zone 0 becomes -1 and zone 4 becomes -5. The loop after this one unpacks it as -1 - (-5) =
    // 4. A directional light has no place to look up and stays outdoors.
    l.zone = l.kind == LightKind::Directional ? 0 : -1 - OwnZone(light->GetGameObject(), out.zones, ownZones);
    if (l.kind != LightKind::Directional) {
      for (std::size_t i = 0; i < out.surfaces.size(); ++i) {
        const Surface& s = out.surfaces[i];
        // The small margin lets a flat surface, whose bounds have no thickness, still hold a light
        // lying on it.
        const glm::vec3 grown = glm::vec3(0.01f);
        if (glm::all(glm::greaterThanEqual(l.position, s.boundsMin - grown)) &&
            glm::all(glm::lessThanEqual(l.position, s.boundsMax + grown)))
          l.inside.push_back(static_cast<int>(i));
      }
    }
    out.lights.push_back(std::move(l));
  }
  for (LightSource& l : out.lights)
    if (l.zone < 0) l.zone = out.ZoneAt(l.position, -1 - l.zone);  // its room, else its own zone

  for (const LightProbeGroup* group : scene.FindObjectsOfType<LightProbeGroup>()) {
    // Used for those of the group's probes that stand in no room.
    const int fallback = OwnZone(group->GetGameObject(), out.zones, ownZones);
    for (const glm::vec3& p : group->positions) {
      const glm::vec3 world = group->GetTransform().TransformPoint(p);
      out.probes.push_back({world, out.ZoneAt(world, fallback)});
    }
  }
  return out;
}

}  // namespace sh::bake
