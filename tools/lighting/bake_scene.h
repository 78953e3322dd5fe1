#pragma once
// What the baker reads from a scene: the surfaces that stay where they are (every renderer but those
// of interactable things: their triangles cast the shadows, and those with a lightmap take baked
// light), the baked lights, the light-probe positions, and the zones the light bounces around in
// (the scene's rooms, roots the caller names, and the outdoors).

#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "bvh.h"

class Room;

namespace sh {
class Mesh;
class Scene;
}  // namespace sh

namespace sh::bake {

struct Surface {
  std::string name;          // its object's path, for messages
  const Mesh* mesh = nullptr;
  glm::mat4 world{1.f};
  glm::mat3 normalMatrix{1.f};
  glm::vec3 albedo{0.5f};    // linear: material colour times the texture's mean
  bool occludes = true;      // opaque surfaces cast shadows
  int lightmapIndex = -1;    // -1: lit by probes
  glm::vec4 scaleOffset{1.f, 1.f, 0.f, 0.f};
  int zone = 0;              // for surfaces outside every room
  glm::vec3 boundsMin{0.f}, boundsMax{0.f};
};

enum class LightKind { Directional, Point, Spot };

struct LightSource {
  std::string name;
  LightKind kind = LightKind::Point;
  glm::vec3 position{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};  // where it shines
  glm::vec3 color{1.f};                // linear, times the intensity (as the renderer takes it)
  float range = 10.f;
  float cosOuter = -1.f, cosInner = -1.f;
  std::string tag;                     // the light's object's tag
  int zone = 0;                        // where it stands (the moon: the outdoors)
  std::vector<int> inside;             // surfaces around the light (a bulb, a shade): they cast no shadow of it
};

struct ProbePoint {
  glm::vec3 position{0.f};
  int zone = 0;
};

struct BakeScene {
  std::vector<Surface> surfaces;
  std::vector<LightSource> lights;
  std::vector<ProbePoint> probes;  // in the order the renderer numbers them
  std::vector<std::string> zones;  // 0 is the outdoors
  std::vector<Triangle> triangles; // every occluding triangle, world space
  std::vector<std::string> problems;
  std::vector<const Room*> rooms;  // zone 1 + i is room i

  // The zone of a point: its room, else `fallback`.
  int ZoneAt(const glm::vec3& point, int fallback) const;
};

// Reads `scene` (built, hooks not run). Surfaces and probes under an object named in `ownZones` (by
// its path, "Truck/Inside") bounce light among themselves (a truck's lit inside) rather than with
// the outdoors.
BakeScene ReadBakeScene(const Scene& scene, const std::vector<std::string>& ownZones);

}  // namespace sh::bake
