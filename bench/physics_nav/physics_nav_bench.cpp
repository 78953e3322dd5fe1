// Navigation and physics costs. Goals (reported, not asserted): the house bakes in under 1 s cold
// and loads its cached mesh in under 50 ms; a fixed step of a world with 200 resting and 20 moving
// bodies costs under 0.1 ms. Until the real house exists, a generated one stands in for it: a grid
// of 5 m rooms with doorways, furniture and a staircase. The two-room test fixture is measured too.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_classes.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_classes.h"
#include "platform/physics/rigidbody.h"

namespace {

using sh::GameObject;
using sh::Scene;

// A folder for one run's cache files, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(std::filesystem::temp_directory_path() / ("shadowhill-bench-nav-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

GameObject& Box(Scene& scene, sh::Transform* parent, const glm::vec3& position, const glm::vec3& size) {
  GameObject& box = scene.CreateGameObject("Box", parent);
  box.GetTransform().SetPosition(position);
  box.AddComponent<sh::BoxCollider>().SetSize(size);
  return box;
}

// A wall along x (or z) from `from` to `to` with a 1.2 m doorway in its middle.
void WallWithDoor(Scene& scene, sh::Transform* parent, glm::vec3 from, glm::vec3 to) {
  const glm::vec3 middle = (from + to) * 0.5f;
  const glm::vec3 along = glm::normalize(to - from);
  const float half = glm::length(to - from) * 0.5f;
  const float side = (half - 0.6f) * 0.5f;
  const glm::vec3 thick = glm::abs(along.x) > 0.5f ? glm::vec3(0, 0, 0.2f) : glm::vec3(0.2f, 0, 0);
  for (float sign : {-1.f, 1.f}) {
    const glm::vec3 centre = middle + along * sign * (0.6f + side);
    Box(scene, parent, centre + glm::vec3(0, 1.5f, 0), glm::abs(along) * side * 2.f + thick + glm::vec3(0, 3, 0));
  }
  Box(scene, parent, middle + glm::vec3(0, 2.6f, 0), glm::abs(along) * 1.2f + thick + glm::vec3(0, 0.8f, 0));
}

// Rooms of 5 x 5 m in a grid, doorways between neighbours, two pieces of furniture each, a stair.
void BuildHouse(Scene& scene, int across, int deep) {
  GameObject& house = scene.CreateGameObject("House");
  house.AddComponent<sh::NavigationStatic>();
  sh::Transform* root = &house.GetTransform();
  constexpr float kRoom = 5.f;
  for (int x = 0; x < across; ++x) {
    for (int z = 0; z < deep; ++z) {
      const glm::vec3 corner(x * kRoom, 0, z * kRoom);
      Box(scene, root, corner + glm::vec3(2.5f, -0.1f, 2.5f), {kRoom, 0.2f, kRoom});
      Box(scene, root, corner + glm::vec3(1.2f, 0.4f, 1.5f), {1.f, 0.8f, 2.f});   // a table
      Box(scene, root, corner + glm::vec3(4.4f, 1.f, 3.5f), {0.6f, 2.f, 1.5f});   // a cupboard
      WallWithDoor(scene, root, corner + glm::vec3(kRoom, 0, 0), corner + glm::vec3(kRoom, 0, kRoom));
      WallWithDoor(scene, root, corner + glm::vec3(0, 0, kRoom), corner + glm::vec3(kRoom, 0, kRoom));
    }
  }
  for (int i = 0; i < 8; ++i)  // a staircase up to a landing in the first room
    Box(scene, root, {2.5f, 0.1f + 0.1f * i, 0.2f + 0.3f * i}, {1.2f, 0.2f + 0.2f * i, 0.3f});
  Box(scene, root, {across * kRoom * 0.5f, 1.5f, -0.1f}, {across * kRoom, 3, 0.2f});
  Box(scene, root, {-0.1f, 1.5f, deep * kRoom * 0.5f}, {0.2f, 3, deep * kRoom});
}

sh::NavBakeSettings HouseSettings() {
  sh::NavBakeSettings s;
  s.agentRadius = 0.3f;
  s.agentHeight = 1.8f;
  s.agentClimb = 0.25f;
  return s;  // cells: a third of the radius across, half that up
}

// A scene with the navigation input of the two-room fixture or of a generated house.
struct NavScene {
  explicit NavScene(int houseRooms) {
    sh::RegisterPhysicsClasses(runtime.Classes());
    sh::RegisterNavClasses(runtime.Classes());
    if (houseRooms == 0) {
      sh::AssetStore assets(runtime, std::filesystem::path(SH_SOURCE_DIR) / "tests/platform/physics/fixtures/assets");
      GameObject* rooms = assets.Instantiate("Prefabs/TwoRooms", nullptr, &runtime.ActiveScene());
      rooms->AddComponent<sh::NavigationStatic>();
    } else {
      BuildHouse(runtime.ActiveScene(), houseRooms, houseRooms);
    }
    input = sh::GatherNavigationInputs(runtime.ActiveScene());
  }
  sh::Runtime runtime{"bench"};
  sh::TriangleSoup input;
};

void BM_BakeCold(benchmark::State& state) {
  NavScene scene(static_cast<int>(state.range(0)));
  sh::Navigation& navigation = sh::Navigation::Of(scene.runtime);
  for (auto _ : state) {
    const sh::NavBakeReport& report = navigation.Bake(scene.input, HouseSettings());
    if (!report.ok) state.SkipWithError(report.error.c_str());
    benchmark::DoNotOptimize(report.polygons);
  }
  state.counters["triangles"] = scene.input.TriangleCount();
  state.counters["polygons"] = navigation.LastBake().polygons;
}
BENCHMARK(BM_BakeCold)->Arg(0)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->ArgName("houseRooms");

void BM_LoadCached(benchmark::State& state) {
  ScratchFolder cache;
  NavScene scene(static_cast<int>(state.range(0)));
  sh::Navigation& navigation = sh::Navigation::Of(scene.runtime);
  navigation.SetCacheFolder(cache.Path());
  navigation.Bake(scene.input, HouseSettings());  // writes the cache
  for (auto _ : state) {
    // What a second load does: gather the scene's geometry, hash it, read and check the file.
    const sh::TriangleSoup input = sh::GatherNavigationInputs(scene.runtime.ActiveScene());
    const sh::NavBakeReport& report = navigation.Bake(input, HouseSettings());
    if (!report.fromCache) state.SkipWithError("not from the cache");
  }
}
BENCHMARK(BM_LoadCached)->Arg(0)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->ArgName("houseRooms");

// Agents walking to and fro across a 4 x 4 house; a frame holds nothing else.
void BM_AgentFrame(benchmark::State& state) {
  NavScene scene(4);
  sh::Runtime agents{"agents"};
  sh::Navigation& navigation = sh::Navigation::Of(agents);
  navigation.Bake(scene.input, HouseSettings());
  const glm::vec3 ends[2] = {{2.5f, 0, 3.f}, {17.5f, 0, 17.5f}};
  std::vector<sh::NavAgent*> walkers;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& g = agents.ActiveScene().CreateGameObject("Ghost");
    g.GetTransform().SetPosition(ends[i % 2] + glm::vec3(0.3f * (i / 2), 0, 0));
    walkers.push_back(&g.AddComponent<sh::NavAgent>());
  }
  agents.Frame(1.f / 60.f);
  int legs = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      sh::NavAgent& a = *walkers[i];
      if (!a.PathPending() && a.RemainingDistance() < 0.1f) {
        a.SetDestination(ends[(legs + i) % 2]);
        ++legs;
      }
    }
    agents.Frame(1.f / 60.f);
  }
  state.counters["agents"] = static_cast<double>(walkers.size());
  state.counters["legs"] = legs;
}
BENCHMARK(BM_AgentFrame)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond)->ArgName("agents");

// 200 crates asleep on the floor and 20 balls bouncing in a pen at the other end.
void BM_FixedStep(benchmark::State& state) {
  sh::Runtime runtime{"bodies"};
  sh::Runtime::Scope scope(runtime);
  Scene& scene = runtime.ActiveScene();
  sh::Physics& physics = sh::Physics::Of(runtime);
  Box(scene, nullptr, {0, -0.5f, 0}, {80, 1, 40}).GetComponent<sh::BoxCollider>()->SetBounciness(0.9f);
  const int resting = static_cast<int>(state.range(0));
  const int moving = static_cast<int>(state.range(1));
  for (int i = 0; i < resting; ++i) {
    GameObject& crate = Box(scene, nullptr, {-35.f + 1.f * (i % 20), 0.2f, -15.f + 1.f * (i / 20)}, {0.4f, 0.4f, 0.4f});
    crate.AddComponent<sh::Rigidbody>();
  }
  for (float x : {20.f, 38.f}) Box(scene, nullptr, {x, 1, 0}, {0.2f, 2, 20});
  for (float z : {-10.f, 10.f}) Box(scene, nullptr, {29, 1, z}, {18, 2, 0.2f});
  std::vector<sh::Rigidbody*> balls;
  for (int i = 0; i < moving; ++i) {
    GameObject& ball = scene.CreateGameObject("Ball");
    ball.GetTransform().SetPosition({22.f + 3.f * (i % 5), 1.f + 0.5f * (i % 3), -8.f + 4.f * (i / 5)});
    auto& sphere = ball.AddComponent<sh::SphereCollider>();
    sphere.SetRadius(0.15f);
    sphere.SetBounciness(0.9f);
    balls.push_back(&ball.AddComponent<sh::Rigidbody>());
    balls.back()->SetVelocity({3.f * ((i % 3) - 1), 2.f, 2.f * ((i % 2) * 2 - 1)});
  }
  for (int i = 0; i < 300; ++i) physics.FixedStep(0.02f);  // the crates settle and fall asleep
  int kicks = 0;
  for (auto _ : state) {
    for (sh::Rigidbody* ball : balls) {
      if (ball->IsAtRest()) {
        ball->AddForce({0.3f, 0.8f, 0.2f}, sh::ForceMode::Impulse);
        ++kicks;
      }
    }
    physics.FixedStep(0.02f);
  }
  int asleep = 0;
  for (sh::Rigidbody* body : scene.FindObjectsOfType<sh::Rigidbody>()) asleep += body->IsSleeping() ? 1 : 0;
  state.counters["asleep"] = asleep;
  state.counters["kicks"] = kicks;
}
BENCHMARK(BM_FixedStep)->Args({200, 20})->Args({200, 0})->Args({0, 20})->Unit(benchmark::kMicrosecond)->ArgNames({"resting", "moving"});

}  // namespace

BENCHMARK_MAIN();
