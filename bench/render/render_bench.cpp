// Frame cost of the headless host's renderer (EGL, llvmpipe on a machine without a GPU) at 1280 x 720:
// the haunted room as it runs, with the depth-of-field blur switched on, and a stress room of many
// static objects and lights. Reports frames per second, milliseconds per frame, draw calls, the
// batches built, and heap allocations per steady frame (the renderer should make none).
// Goal (the house, later): 60 frames per second or better here.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/haunted_room.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/headless_gl_context.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_process.h"
#include "platform/render/render_classes.h"
#include "platform/render/render_system.h"

// Heap allocations so far in this process (allocation_counter.cpp replaces operator new).
long AllocationCount();

namespace {

struct Headless {
  std::unique_ptr<sh::gl::HeadlessGlContext> context;
  std::unique_ptr<sh::Runtime> runtime;

  bool Open(benchmark::State& state, glm::ivec2 size) {
    std::string error;
    context = sh::gl::HeadlessGlContext::Create(error);
    if (!context) {
      state.SkipWithError(("no headless OpenGL: " + error).c_str());
      return false;
    }
    runtime = std::make_unique<sh::Runtime>("bench");
    sh::RegisterRenderClasses(runtime->Classes());
    auto renderer = sh::gl::GlRenderer::Create(runtime->Log(), sh::gl::Screen::Offscreen, error);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return false;
    }
    sh::RenderSystem::Of(*runtime).SetRenderer(std::move(renderer));
    sh::RenderSystem::Of(*runtime).SetScreenSize(size);
    return true;
  }
  ~Headless() {
    runtime.reset();
    context.reset();
  }
};

// Runs frames, and reports what they cost. glFinish at the end of each frame so the GPU's work
// (llvmpipe's threads) is counted in the frame it belongs to.
void RunFrames(benchmark::State& state, sh::Runtime& runtime) {
  for (int i = 0; i < 30; ++i) runtime.Frame(1.f / 60.f);  // warm up: uploads, batches, shaders
  long frames = 0;
  long made = 0;
  for (auto _ : state) {
    const long before = AllocationCount();
    runtime.Frame(1.f / 60.f);
    made += AllocationCount() - before;
    (void)sh::RenderSystem::Of(runtime).ReadPixels({0, 0, 1, 1});  // waits for the frame to finish
    ++frames;
  }
  const sh::RenderStats& stats = sh::RenderSystem::Of(runtime).LastFrameStats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["allocs/frame"] = frames ? static_cast<double>(made) / static_cast<double>(frames) : 0.0;
}

void BM_HauntedRoom(benchmark::State& state) {
  Headless h;
  if (!h.Open(state, {1280, 720})) return;
  sh::app::BuildHauntedRoom(*h.runtime);
  if (state.range(0) == 1) {
    // A stronger volume with the blur always on (the room's own one blurs only now and then).
    auto& blur = h.runtime->ActiveScene().CreateGameObject("Blur").AddComponent<sh::PostProcessVolume>();
    blur.priority = 10.f;
    blur.depthOfField.emplace();
  }
  RunFrames(state, *h.runtime);
}
BENCHMARK(BM_HauntedRoom)->ArgName("blur")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A bigger room: a grid of static boxes (furniture-like), 24 point lights, a few moving objects.
void BM_StressRoom(benchmark::State& state) {
  Headless h;
  if (!h.Open(state, {1280, 720})) return;
  sh::Scene& scene = h.runtime->ActiveScene();
  auto material = std::make_unique<sh::Material>();
  material->color = {0.6f, 0.55f, 0.5f, 1.f};
  const int side = static_cast<int>(state.range(0));
  for (int x = 0; x < side; ++x)
    for (int z = 0; z < side; ++z) {
      sh::GameObject& g = scene.CreateGameObject("Box");
      g.GetTransform().SetPosition({x * 1.5f - side * 0.75f, 0.5f, z * 1.5f});
      g.GetTransform().SetLocalScale({0.8f, 1.f + static_cast<float>((x * 7 + z * 3) % 5) * 0.3f, 0.8f});
      g.AddComponent<sh::MeshFilter>().primitive = (x + z) % 3 == 0 ? sh::PrimitiveType::Sphere : sh::PrimitiveType::Box;
      auto& r = g.AddComponent<sh::MeshRenderer>();
      r.SetMaterials({material.get()});
      r.isStatic = state.range(1) == 1;
    }
  for (int i = 0; i < 24; ++i) {
    sh::GameObject& g = scene.CreateGameObject("Lamp");
    g.GetTransform().SetPosition({(i % 6) * 4.f - 10.f, 2.5f, (i / 6) * 4.f + 1.f});
    auto& light = g.AddComponent<sh::Light>();
    light.range = 5.f;
    light.intensity = 2.f;
  }
  sh::GameObject& eye = scene.CreateGameObject("Eye");
  eye.GetTransform().SetPosition({0.f, 1.65f, -3.f});
  eye.GetTransform().LookAt({0.f, 0.5f, side * 0.75f});
  eye.AddComponent<sh::Camera>();
  RunFrames(state, *h.runtime);
  state.counters["objects"] = side * side;
}
BENCHMARK(BM_StressRoom)->ArgNames({"side", "static"})->Args({20, 1})->Args({20, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
