#pragma once
// The runtime's rendering: the cameras, renderers, lights and effects that are switched on, the
// installed baked lighting, the active render target, and the back end that draws (a NullRenderer
// until a host installs an OpenGL one). Its frame step (the frame loop's "render") draws every active
// camera, then the screen overlays over the screen cameras.
//
// Components register themselves while enabled on an active object; game code reaches this through
// RenderSystem::Of(runtime) (baked lighting, render targets, read-back) or through the components.

#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/frame_system.h"
#include "platform/media/image.h"
#include "platform/render/lighting.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_overlay.h"

namespace sh {

class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class PostProcessVolume;
class RenderSettings;
class RenderTarget;
class Runtime;
class StaticBatcher;
class ViewGatherer;

class RenderSystem : public FrameSystem {
 public:
  // The runtime's render system, made on first use and added to its frame systems.
  static RenderSystem& Of(Runtime& runtime);

  RenderSystem();
  ~RenderSystem() override;

  // Installs the back end (null: a NullRenderer). The old one is freed here, so a GL renderer must be
  // replaced while its context is still current.
  void SetRenderer(std::unique_ptr<Renderer> renderer);
  Renderer& GetRenderer() { return *renderer_; }

  // The screen (window) in pixels; hosts set it on every resize.
  void SetScreenSize(glm::ivec2 pixels);
  glm::ivec2 ScreenSize() const { return screenSize_; }

  // Baked lighting (see lighting.h). Installing a set replaces the one before.
  void SetLightmaps(std::vector<Lightmap> lightmaps) { lightmaps_ = std::move(lightmaps); }
  const std::vector<Lightmap>& Lightmaps() const { return lightmaps_; }
  void SetLightProbes(std::vector<ShProbe> probes) { probes_ = std::move(probes); }
  const std::vector<ShProbe>& LightProbes() const { return probes_; }

  // The target ReadPixels(rect) reads from; null: the screen.
  void SetActiveRenderTarget(RenderTarget* target);
  RenderTarget* ActiveRenderTarget() const;
  // Pixels of the active target in `rect` (x, y from the top-left, width, height), top row first.
  Image ReadPixels(glm::ivec4 rect);
  Image ReadPixels(const RenderTarget& target);
  // The whole screen as last drawn (hosts save screenshots with it before presenting).
  Image ReadScreen();

  // Off: the frame's render step draws nothing and gathers no views (runs nobody watches: bots,
  // benchmarks). Draws asked for on demand (Camera::Render) still happen.
  void SetFrameDrawing(bool on) { frameDrawing_ = on; }
  bool FrameDrawing() const { return frameDrawing_; }

  // Draws `camera` once, now (Camera::Render).
  void RenderCamera(Camera& camera);

  // Draw calls and views of the last frame step (on-demand renders in that frame included).
  const RenderStats& LastFrameStats() const { return stats_; }

  // The shared mesh of an authored primitive; null for None.
  const Mesh* Primitive(PrimitiveType type);

  Camera* MainCamera() const;

  // Registration by the components themselves (OnEnable / OnDisable).
  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(Light& light);
  void Unregister(Light& light);
  void Register(MeshRenderer& renderer);
  void Unregister(MeshRenderer& renderer);
  void Register(ParticleSystem& particles);
  void Unregister(ParticleSystem& particles);
  void Register(PostProcessVolume& volume);
  void Unregister(PostProcessVolume& volume);
  void Register(RenderSettings& settings);
  void Unregister(RenderSettings& settings);
  void Register(LightProbeGroup& group);
  void Unregister(LightProbeGroup& group);

  void Render() override;

 private:
  friend class ViewGatherer;

  ViewParams MakeView(const Camera& camera) const;
  void DrawCamera(Camera& camera);
  void ClearScreen();
  const RenderSettings& Settings() const;

  Runtime* runtime_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  glm::ivec2 screenSize_{1920, 1080};
  bool frameDrawing_ = true;
  std::vector<Lightmap> lightmaps_;
  std::vector<ShProbe> probes_;
  Ref<RenderTarget> activeTarget_;
  RenderStats stats_;

  std::vector<Camera*> cameras_;
  std::vector<Camera*> sortedCameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<PostProcessVolume*> volumes_;
  std::vector<RenderSettings*> settings_;
  std::vector<LightProbeGroup*> probeGroups_;

  std::array<std::unique_ptr<Mesh>, 7> primitives_;
  std::unique_ptr<RenderSettings> defaults_;  // when the scene has none
  std::unique_ptr<StaticBatcher> batcher_;
  std::unique_ptr<ViewGatherer> gatherer_;
  FrameLists lists_;
  ScreenDrawList overlay_;
};

}  // namespace sh
