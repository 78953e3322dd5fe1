#pragma once
// A view into the scene. Every camera that is enabled on an active object renders each frame, in the
// order of `depth` (lowest first): those with a target into it, the rest onto the screen, each over
// what the cameras before it drew (a jump-scare camera clears only depth and draws over the
// first-person view). Render() draws one frame at once, active or not (the photo camera's lens).
//
// Pixels are window pixels (or target pixels for a camera with a target): origin at the top-left
// corner, y down. The camera looks along its object's +Z.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/reflect/enum_names.h"
#include "platform/render/renderer.h"

namespace sh {

class RenderTarget;
class RenderSystem;

template <>
struct EnumNames<ClearMode> {
  static constexpr std::array names{"Sky", "SolidColor", "DepthOnly", "Nothing"};
};

class Camera : public Behaviour {
  SH_CLASS(Camera, Behaviour)

 public:
  // Authored.
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 100.f;
  float depth = 0.f;
  ClearMode clearFlags = ClearMode::SolidColor;
  Color backgroundColor{0.01f, 0.012f, 0.018f, 1.f};
  int cullingMask = -1;                 // layers drawn: bit n for layer n
  glm::vec4 rect{0.f, 0.f, 1.f, 1.f};  // viewport x, y (from the top-left), width, height, 0..1
  Ref<RenderTarget> targetTexture;     // null: the screen
  bool postProcessing = true;          // takes the scene's post-processing volume

  RenderTarget* TargetTexture() const { return targetTexture.Get(); }
  void SetTargetTexture(RenderTarget* target);

  // Renders this camera once, now, into its target (or the screen), whether it is active or not.
  void Render();

  // The size in pixels of what this camera draws into (its target or the screen), and its viewport
  // there (x, y from the top-left, width, height).
  glm::ivec2 TargetSize() const;
  glm::ivec4 PixelRect() const;
  float Aspect() const;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // The ray from the camera through a pixel (window pixels, or target pixels with a target).
  Ray ScreenPointToRay(glm::vec2 windowPixel) const;
  // Where a world point shows: x, y in pixels as above, z its distance in front of the camera
  // (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

  // The first enabled camera tagged "MainCamera", else the first enabled screen camera; null if none.
  static Camera* Main(Runtime& runtime);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sh
