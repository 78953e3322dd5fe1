/*
 * Keeps lists of the enabled cameras, lights, renderers and effects and turns them into a picture
 * each frame. Render brings the static batches up to date, then for each camera builds a
 * ViewParams, has the gatherer fill the shared draw lists and passes both to the back end; overlay
 * quads come last. RenderCamera takes the same path for one camera, outside the frame step. The
 * lists hold plain pointers, so a component must unregister before it is destroyed.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material_bindings.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/static_batcher.h"
#include "platform/render/view_gatherer.h"

namespace sh {

namespace {
template <typename T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <typename T>
void RemoveFrom(std::vector<T*>& list, T& item) {
  std::erase(list, &item);
}
}  // namespace

RenderSystem& RenderSystem::Of(Runtime& runtime) {
  RenderSystem& system = runtime.Global<RenderSystem>();
  // A null runtime_ marks a system not yet set up. It is set first, so the frame system and the
  // material bindings are added once, however often Of is called.
  if (!system.runtime_) {
    system.runtime_ = &runtime;
    runtime.AddSystem(system);
    RegisterMaterialBindings(runtime);
  }
  return system;
}

RenderSystem::RenderSystem()
    : renderer_(std::make_unique<NullRenderer>()),
      defaults_(std::make_unique<RenderSettings>()),
      batcher_(std::make_unique<StaticBatcher>()),
      gatherer_(std::make_unique<ViewGatherer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
  // Null is replaced here because the other methods use renderer_ without checking it.
  renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

// At least 1 x 1: a minimised window reporting 0 x 0 still gives a usable size.
void RenderSystem::SetScreenSize(glm::ivec2 pixels) { screenSize_ = glm::max(pixels, glm::ivec2(1)); }

void RenderSystem::SetActiveRenderTarget(RenderTarget* target) { activeTarget_ = target; }
RenderTarget* RenderSystem::ActiveRenderTarget() const { return activeTarget_.Get(); }

Image RenderSystem::ReadPixels(glm::ivec4 rect) { return renderer_->ReadPixels(activeTarget_.Get(), rect); }

Image RenderSystem::ReadPixels(const RenderTarget& target) {
  return renderer_->ReadPixels(&target, {0, 0, target.width, target.height});
}

Image RenderSystem::ReadScreen() { return renderer_->ReadPixels(nullptr, {0, 0, screenSize_.x, screenSize_.y}); }

const Mesh* RenderSystem::Primitive(PrimitiveType type) {
  const auto index = static_cast<std::size_t>(type);
  if (type == PrimitiveType::None || index >= primitives_.size()) return nullptr;
  // Built on first request and then kept, so the pointer handed out stays valid as long as this
  // system lives.
  if (!primitives_[index]) primitives_[index] = MakePrimitiveMesh(type);
  return primitives_[index].get();
}

// The first enabled camera tagged MainCamera wins, even if it draws into a target. Without one,
// the first camera that draws to the screen is used; null if there is none.
Camera* RenderSystem::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->CompareTag("MainCamera")) return c;
  for (Camera* c : cameras_)
    if (!c->TargetTexture()) return c;
  return nullptr;
}

void RenderSystem::Register(Camera& camera) { AddOnce(cameras_, camera); }
void RenderSystem::Unregister(Camera& camera) { RemoveFrom(cameras_, camera); }
void RenderSystem::Register(Light& light) { AddOnce(lights_, light); }
void RenderSystem::Unregister(Light& light) { RemoveFrom(lights_, light); }
void RenderSystem::Register(MeshRenderer& renderer) { AddOnce(renderers_, renderer); }
void RenderSystem::Unregister(MeshRenderer& renderer) { RemoveFrom(renderers_, renderer); }
void RenderSystem::Register(ParticleSystem& particles) { AddOnce(particles_, particles); }
void RenderSystem::Unregister(ParticleSystem& particles) { RemoveFrom(particles_, particles); }
void RenderSystem::Register(PostProcessVolume& volume) { AddOnce(volumes_, volume); }
void RenderSystem::Unregister(PostProcessVolume& volume) { RemoveFrom(volumes_, volume); }
void RenderSystem::Register(RenderSettings& settings) {
  // Removed first, so that registering again moves the settings to the end instead of leaving them
  // at their old place, as AddOnce would.
  RemoveFrom(settings_, settings);
  settings_.push_back(&settings);  // the latest enabled applies
}
void RenderSystem::Unregister(RenderSettings& settings) { RemoveFrom(settings_, settings); }
void RenderSystem::Register(LightProbeGroup& group) { AddOnce(probeGroups_, group); }
void RenderSystem::Unregister(LightProbeGroup& group) { RemoveFrom(probeGroups_, group); }

const RenderSettings& RenderSystem::Settings() const { return settings_.empty() ? *defaults_ : *settings_.back(); }

ViewParams RenderSystem::MakeView(const Camera& camera) const {
  ViewParams v;
  v.view = camera.ViewMatrix();
  v.projection = camera.ProjectionMatrix();
  v.position = camera.GetTransform().Position();
  v.nearClip = camera.nearClipPlane;
  v.farClip = camera.farClipPlane;
  v.target = camera.TargetTexture();
  v.targetSize = camera.TargetSize();
  v.viewport = camera.PixelRect();
  v.clear = camera.clearFlags;
  v.clearColor = camera.backgroundColor;
  const RenderSettings& settings = Settings();
  v.skyTop = settings.skyTopColor;
  v.skyHorizon = settings.skyHorizonColor;
  v.ambient = settings.ambientLight;
  v.fog = settings.Fog();
  if (camera.postProcessing) {
    const PostProcessVolume* best = nullptr;
    // The strict comparison lets the volume listed first win a tie: priorities 1, 3, 3 pick the
    // second. Only the winner counts, so if it has no active depth of field, that of a lower
    // volume is not used instead.
    for (const PostProcessVolume* volume : volumes_)
      if (!best || volume->priority > best->priority) best = volume;
    if (best && best->depthOfField && best->depthOfField->active) v.depthOfField = best->depthOfField->Params();
  }
  return v;
}

void RenderSystem::DrawCamera(Camera& camera) {
  const ViewParams view = MakeView(camera);
  if (view.viewport.z <= 0 || view.viewport.w <= 0) return;
  // lists_ is shared by all views, so each view must be drawn before the next is gathered.
  gatherer_->Gather(*this, *batcher_, view, camera.cullingMask, lists_);
  renderer_->DrawView(view, lists_);
}

void RenderSystem::RenderCamera(Camera& camera) {
  // This can run outside the frame step, and DrawCamera does not update the batches itself;
  // without this call it could draw static objects as they were before a change.
  batcher_->Update(renderers_);
  DrawCamera(camera);
}

void RenderSystem::ClearScreen() {
  // The defaults do the work: a null target means the screen, and the clear is solid opaque black.
  // The lists are emptied because they may still hold the draws of the view before.
  ViewParams view;
  view.targetSize = screenSize_;
  view.viewport = {0, 0, screenSize_.x, screenSize_.y};
  lists_.Clear();
  renderer_->DrawView(view, lists_);
}

void RenderSystem::Render() {
  // Returns before BeginFrame, so stats_ keeps the counts of the last frame that was drawn.
  if (!frameDrawing_) return;
  renderer_->BeginFrame(screenSize_);
  batcher_->Update(renderers_);
  // By depth, keeping the order of enabling among equals; an insertion sort, as stable_sort would
  // allocate a buffer every frame.
  sortedCameras_.assign(cameras_.begin(), cameras_.end());
  // Strictly less, so equals never swap: A, B, C with depths 1, 0, 1 become B, A, C.
  for (std::size_t i = 1; i < sortedCameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && sortedCameras_[j]->depth < sortedCameras_[j - 1]->depth; --j)
      std::swap(sortedCameras_[j], sortedCameras_[j - 1]);
  // Cameras with targets first: the screen cameras then draw over one another by depth.
  bool screenDrawn = false;
  for (Camera* camera : sortedCameras_)
    if (camera->TargetTexture()) DrawCamera(*camera);
  for (Camera* camera : sortedCameras_) {
    if (camera->TargetTexture()) continue;
    if (!screenDrawn && camera->clearFlags != ClearMode::SolidColor && camera->clearFlags != ClearMode::Sky)
      ClearScreen();  // nothing else clears what the last frame left
    DrawCamera(*camera);
    screenDrawn = true;
  }
  // With no screen camera, the overlays would otherwise land on the last frame's picture.
  if (!screenDrawn) ClearScreen();
  ScreenOverlays::Of(*runtime_).Collect(glm::vec2(screenSize_), overlay_);
  if (!overlay_.quads.empty()) renderer_->DrawScreenQuads(overlay_, screenSize_);
  renderer_->EndFrame();
  stats_ = renderer_->Stats();
}

}  // namespace sh
