/*
 * Works out, frame by frame, whether things that show only in ultraviolet are drawn. UVLamp::Use
 * switches the lamp, and UVVisible::LateUpdate asks the scene's lamps through Lights until one
 * says yes. Nothing is sent for this: each peer decides from its own copies.
 */
#include "tools/uv_lamp.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

SH_DESCRIBE(UVLamp) { SH_FIELD(light); }

SH_DESCRIBE(UVVisible) {}

namespace {
// What a lamp without a Light component reaches.
constexpr float kDefaultRange = 6.f;
constexpr float kDefaultSpotAngle = 50.f;
// A hit this close to the lit point is the surface the point lies on.
constexpr float kSurfaceSlack = 0.05f;
}  // namespace

void UVLamp::Start() {
  ToolItem::Start();
  if (light) light->SetActive(isUsed);
}

void UVLamp::Use() {
  isUsed = !isUsed;
  if (light) light->SetActive(isUsed);
  PlayToolSound(Sound::ToolSwitch);
}

bool UVLamp::Lights(const glm::vec3& point) const {
  // The light object can be inactive through a parent even while isUsed is true.
  if (!isUsed || !light || !light->ActiveInHierarchy()) return false;
  const sh::Light* lamp = light->GetComponentInChildren<sh::Light>();
  const sh::Transform& from = lamp ? lamp->GetTransform() : light->GetTransform();
  const float range = lamp ? lamp->range : kDefaultRange;
  // A light that is not a spot is also held to the default cone.
  const float cone = lamp && lamp->type == sh::LightType::Spot ? lamp->spotAngle : kDefaultSpotAngle;
  const glm::vec3 toPoint = point - from.Position();
  const float distance = glm::length(toPoint);
  if (distance > range) return false;
  // At almost no distance there is no direction to divide out, and the point counts as inside the
  // cone.
  if (distance > 1e-4f) {
    const float cosine = glm::dot(toPoint / distance, from.Forward());
    // The cone is a full angle, so half lies on each side of the axis: for 50 degrees the cosine
    // must be at least that of 25, about 0.906.
    if (cosine < std::cos(glm::radians(cone * 0.5f))) return false;
  }
  const std::optional<sh::RaycastHit> hit = sh::Physics::Of(GetRuntime()).Raycast(from.Position(), toPoint, distance);
  // For a point 2 away, a hit at 1.96 is the point's own surface and passes; a hit at 1.5 blocks
  // the light.
  return !hit || hit->distance >= distance - kSurfaceSlack;
}

void UVVisible::Start() {
  for (sh::MeshRenderer* renderer : GetComponentsInChildren<sh::MeshRenderer>(true)) renderers_.emplace_back(renderer);
  // visible_ starts as true, so this first call brings the flag and the renderers to hidden
  // together.
  Show(false);
}

void UVVisible::LateUpdate() {
  const glm::vec3 position = GetTransform().Position();
  bool lit = false;
  for (const UVLamp* lamp : GetScene().FindObjectsOfType<UVLamp>()) {
    if (lamp->Lights(position)) {
      lit = true;
      break;
    }
  }
  if (lit != visible_) Show(lit);
}

void UVVisible::Show(bool visible) {
  visible_ = visible;
  for (const sh::Ref<sh::MeshRenderer>& renderer : renderers_)
    if (renderer) renderer->SetEnabled(visible);
}
