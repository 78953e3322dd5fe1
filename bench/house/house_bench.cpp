// Shadow Hill House's costs. Goals (reported, not asserted): the house loads (its scene, both
// lighting sets and its cached navigation mesh) in under 1 s; a frame of its logic with nobody in
// it costs under 0.1 ms; drawn headless at 1280 x 720 (llvmpipe without a GPU) from the tour's views.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/house_tour.h"
#include "app/house_visit.h"
#include "core/game_classes.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/headless_gl_context.h"
#include "platform/render/lighting.h"
#include "platform/render/probe_tree.h"
#include "platform/render/render_system.h"

namespace {

// The navigation cache of one run, removed at the end.
class CacheFolder {
 public:
  CacheFolder() : path_(std::filesystem::temp_directory_path() / ("shadowhill-bench-house-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~CacheFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A runtime with the game's classes and the packaged assets, and the house open in it.
struct OpenedHouse {
  std::unique_ptr<sh::Runtime> runtime = std::make_unique<sh::Runtime>("bench");
  std::unique_ptr<sh::AssetStore> assets;
  std::unique_ptr<sh::SceneManager> scenes;
  sh::app::HouseServices services;
  bool ok = false;

  explicit OpenedHouse(const std::filesystem::path& cache) {
    RegisterGameClasses(runtime->Classes());
    sh::Navigation::Of(*runtime).SetCacheFolder(cache);
    assets = std::make_unique<sh::AssetStore>(*runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
    RegisterGameLoaders(*assets);
    scenes = std::make_unique<sh::SceneManager>(*runtime, *assets);
    std::string error;
    ok = sh::app::OpenHouse(*runtime, *scenes, services, error);
  }
  ~OpenedHouse() {
    scenes.reset();
    assets.reset();
    runtime.reset();
  }
};

void BM_HouseLoad(benchmark::State& state) {
  CacheFolder cache;
  { OpenedHouse warm(cache.Path()); }  // bakes the navigation mesh into the cache once
  bool fromCache = true;
  int objects = 0;
  for (auto _ : state) {
    auto house = std::make_unique<OpenedHouse>(cache.Path());
    state.PauseTiming();  // tearing it down is not loading it
    if (!house->ok) {
      state.SkipWithError("the house does not open");
      return;
    }
    fromCache &= sh::Navigation::Of(*house->runtime).LastBake().fromCache;
    objects = static_cast<int>(house->runtime->ActiveScene().AllObjects().size());
    house.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
  state.counters["navFromCache"] = fromCache ? 1 : 0;
}
BENCHMARK(BM_HouseLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HouseLogicFrame(benchmark::State& state) {
  CacheFolder cache;
  OpenedHouse house(cache.Path());
  if (!house.ok) {
    state.SkipWithError("the house does not open");
    return;
  }
  // Nobody in it and nobody looking: the frame is the house's own logic (the null renderer draws
  // nothing and no camera asks it to).
  if (sh::GameObject* camera = house.runtime->ActiveScene().Find("Waiting Camera")) camera->SetActive(false);
  for (int i = 0; i < 60; ++i) house.runtime->Frame(1.f / 60.f);
  for (auto _ : state) house.runtime->Frame(1.f / 60.f);
}
BENCHMARK(BM_HouseLogicFrame)->Unit(benchmark::kMicrosecond);

// The probe blends of one frame on their own: 615 probes over the house's ground plan (as many as
// the house has), 300 probe-lit surfaces in view, each blending its four nearest probes found by
// walking every probe (0), through the tree of probes (1), or remembered from the frame before, as
// the renderer does for what stood still (2).
void BM_ProbeBlendFrame(benchmark::State& state) {
  std::mt19937 random(615);
  std::uniform_real_distribution<float> t(0.f, 1.f);
  const auto inHouse = [&] { return glm::vec3(-92.f + 30.f * t(random), 7.f * t(random), -10.f + 22.f * t(random)); };
  std::vector<glm::vec3> positions(615);
  for (glm::vec3& p : positions) p = inHouse();
  std::vector<sh::ShProbe> probes(positions.size());
  for (sh::ShProbe& p : probes) p = sh::ShProbe::Constant({t(random), t(random), t(random)});
  std::vector<glm::vec3> surfaces(300);
  for (glm::vec3& s : surfaces) s = inHouse();
  sh::ProbeTree tree;
  tree.Build(positions);
  std::vector<sh::NearestProbes> remembered;
  for (const glm::vec3& s : surfaces) remembered.push_back(tree.Nearest(s, probes.size()));
  const int how = static_cast<int>(state.range(0));
  for (auto _ : state)
    for (std::size_t i = 0; i < surfaces.size(); ++i)
      benchmark::DoNotOptimize(how == 0   ? sh::BlendProbes(probes, positions, surfaces[i])
                               : how == 1 ? sh::BlendProbesFromTree(probes, tree, surfaces[i])
                                          : sh::BlendNearestProbes(probes, remembered[i]));
  state.SetLabel(how == 0 ? "walk over every probe" : how == 1 ? "probe tree" : "nearest remembered");
  state.counters["blends"] = static_cast<double>(surfaces.size());
}
BENCHMARK(BM_ProbeBlendFrame)->ArgName("found")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ProbeTreeBuild(benchmark::State& state) {
  std::mt19937 random(615);
  std::uniform_real_distribution<float> t(0.f, 1.f);
  std::vector<glm::vec3> positions(615);
  for (glm::vec3& p : positions) p = glm::vec3(-92.f + 30.f * t(random), 7.f * t(random), -10.f + 22.f * t(random));
  sh::ProbeTree tree;
  for (auto _ : state) tree.Build(positions);
}
BENCHMARK(BM_ProbeTreeBuild)->Unit(benchmark::kMicrosecond);

// A frame of the house lit by its probes, drawn by the null renderer from the visitor's eyes in the
// truck: the house's logic and the gathering of what the camera sees, each probe-lit surface with
// its blend of the four probes nearest to it.
void BM_HouseNullRenderFrame(benchmark::State& state) {
  CacheFolder cache;
  OpenedHouse house(cache.Path());
  if (!house.ok) {
    state.SkipWithError("the house does not open");
    return;
  }
  sh::Runtime& runtime = *house.runtime;
  sh::app::SetHouseLights(runtime, state.range(0) == 1);
  sh::app::SpawnVisitor(runtime, house.services);
  for (int i = 0; i < 60; ++i) runtime.Frame(1.f / 60.f);
  for (auto _ : state) runtime.Frame(1.f / 60.f);
  state.SetLabel(state.range(0) ? "lights on" : "lights off");
  state.counters["probes"] = static_cast<double>(sh::RenderSystem::Of(runtime).LightProbes().size());
  state.counters["draws"] = sh::RenderSystem::Of(runtime).LastFrameStats().drawCalls;
}
BENCHMARK(BM_HouseNullRenderFrame)->ArgName("on")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_HouseRender(benchmark::State& state) {
  std::string error;
  auto context = sh::gl::HeadlessGlContext::Create(error);
  if (!context) {
    state.SkipWithError(("no headless OpenGL: " + error).c_str());
    return;
  }
  CacheFolder cache;
  auto house = std::make_unique<OpenedHouse>(cache.Path());
  sh::Runtime& runtime = *house->runtime;
  auto renderer = sh::gl::GlRenderer::Create(runtime.Log(), sh::gl::Screen::Offscreen, error);
  if (!house->ok || !renderer) {
    state.SkipWithError(house->ok ? error.c_str() : "the house does not open");
    return;
  }
  sh::RenderSystem::Of(runtime).SetRenderer(std::move(renderer));
  sh::RenderSystem::Of(runtime).SetScreenSize({1280, 720});
  const sh::app::TourView view = sh::app::HouseTourViews()[static_cast<std::size_t>(state.range(0))];
  sh::app::SetHouseLights(runtime, state.range(1) == 1);
  sh::Scene& scene = runtime.ActiveScene();
  sh::GameObject* eye = scene.Find("Waiting Camera");
  const glm::mat4 toWorld = scene.Find("House")->GetTransform().LocalToWorldMatrix();
  eye->GetTransform().SetPosition(glm::vec3(toWorld * glm::vec4(view.eye, 1.f)));
  eye->GetTransform().LookAt(glm::vec3(toWorld * glm::vec4(view.target, 1.f)));
  eye->GetComponent<sh::Camera>()->fieldOfView = 70.f;
  for (int i = 0; i < 20; ++i) runtime.Frame(1.f / 60.f);
  long frames = 0;
  for (auto _ : state) {
    runtime.Frame(1.f / 60.f);
    (void)sh::RenderSystem::Of(runtime).ReadPixels({0, 0, 1, 1});  // waits for the frame to be drawn
    ++frames;
  }
  const sh::RenderStats& stats = sh::RenderSystem::Of(runtime).LastFrameStats();
  state.SetLabel(std::string(view.name) + (state.range(1) ? ", lights on" : ", lights off"));
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  sh::RenderSystem::Of(runtime).SetRenderer(nullptr);  // while the context is current
  house.reset();
  context.reset();
}
BENCHMARK(BM_HouseRender)->ArgNames({"view", "on"})->Args({0, 1})->Args({1, 1})->Args({2, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
