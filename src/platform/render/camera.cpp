/*
 * Turns a camera's authored fields into a pixel viewport, matrices and rays, and hands drawing to
 * the runtime's RenderSystem. TargetSize feeds PixelRect, which feeds Aspect and then the
 * projection, so a change of target size or `rect` shows up at the next call; nothing is cached
 * here. Pixel results count y down from the top-left.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/render_system.h"
#include "platform/render/render_target.h"

namespace sh {

void Camera::SetTargetTexture(RenderTarget* target) { targetTexture = target; }

void Camera::Render() { RenderSystem::Of(GetRuntime()).RenderCamera(*this); }

glm::ivec2 Camera::TargetSize() const {
  if (const RenderTarget* target = targetTexture.Get()) return {target->width, target->height};
  return RenderSystem::Of(GetRuntime()).ScreenSize();
}

glm::ivec4 Camera::PixelRect() const {
  const glm::vec2 size(TargetSize());
  const glm::vec4 r = glm::clamp(rect, glm::vec4(0.f), glm::vec4(1.f));
  // Both edges are rounded, not the width, so viewports sharing an edge neither overlap nor leave
  // a gap: on 101 pixels, two halves become 0 to 51 and 51 to 101.
  const glm::ivec2 origin(glm::round(glm::vec2(r.x, r.y) * size));
  const glm::ivec2 end(glm::round(glm::min(glm::vec2(r.x + r.z, r.y + r.w), glm::vec2(1.f)) * size));
  return {origin.x, origin.y, std::max(end.x - origin.x, 0), std::max(end.y - origin.y, 0)};
}

float Camera::Aspect() const {
  const glm::ivec4 r = PixelRect();
  // An empty viewport has no ratio; 1 avoids dividing by zero.
  return r.w > 0 ? static_cast<float>(r.z) / static_cast<float>(r.w) : 1.f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The inverse of the object's rotation and position; its scale plays no part. The conjugate
  // inverts a rotation only while the quaternion has unit length.
  return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near, since equal planes would divide by zero in the projection.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(math::Clamp(fieldOfView, 1.f, 179.f)), Aspect(), nearPlane, farPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 windowPixel) const {
  const glm::ivec4 r = PixelRect();
  const Transform& t = GetTransform();
  return math::ScreenPointToRay(t.Position(), t.Rotation(), fieldOfView, glm::vec2(r.z, r.w),
                                windowPixel - glm::vec2(r.x, r.y));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.f);
  const glm::vec4 clip = ProjectionMatrix() * eye;
  const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  const glm::ivec4 r = PixelRect();
  // NDC y points up, pixels down, hence the minus: in an 800x600 viewport at the origin, NDC (0.5,
  // 0.5) lands on (600, 150).
  return {static_cast<float>(r.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(r.z),
          static_cast<float>(r.y) + (0.5f - ndc.y * 0.5f) * static_cast<float>(r.w), eye.z};
}

Camera* Camera::Main(Runtime& runtime) { return RenderSystem::Of(runtime).MainCamera(); }

void Camera::OnEnable() { RenderSystem::Of(GetRuntime()).Register(*this); }
void Camera::OnDisable() { RenderSystem::Of(GetRuntime()).Unregister(*this); }

SH_DESCRIBE(Camera) {
  d.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("rect", &Camera::rect)
      .Field("targetTexture", &Camera::targetTexture)
      .Field("postProcessing", &Camera::postProcessing);
}

}  // namespace sh
