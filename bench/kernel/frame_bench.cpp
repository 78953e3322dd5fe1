// Frame cost of the kernel: behaviours that update every frame and routines that wait.
// Goal: 10,000 updating behaviours and 10,000 waiting routines under 1 ms per frame on one core.

#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"

namespace {

class Spinner : public sh::Behaviour {
  SH_CLASS_INLINE(Spinner, sh::Behaviour)
  float angle = 0.f;

 protected:
  void Update() override { angle += 90.f * GetRuntime().Time().DeltaTime(); }
};

class Waiter : public sh::Behaviour {
  SH_CLASS_INLINE(Waiter, sh::Behaviour)
  int wakes = 0;
  sh::Routine Patrol(float period) {
    for (;;) {
      co_await sh::WaitSeconds(period);
      ++wakes;
    }
  }
};

void BuildScene(sh::Runtime& runtime, int behaviours, int routines) {
  sh::Scene& scene = runtime.ActiveScene();
  for (int i = 0; i < behaviours; ++i) scene.CreateGameObject("spinner").AddComponent<Spinner>();
  for (int i = 0; i < routines; ++i) {
    Waiter& w = scene.CreateGameObject("waiter").AddComponent<Waiter>();
    // Periods spread the wake-ups, so a few routines resume in most frames.
    w.StartRoutine(w.Patrol(1.f + static_cast<float>(i % 100) * 0.1f));
  }
  runtime.Frame(1.f / 60.f);  // Start everything before measuring
}

void BM_Frame(benchmark::State& state) {
  sh::Runtime runtime("bench");
  BuildScene(runtime, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) runtime.Frame(1.f / 60.f);
}
BENCHMARK(BM_Frame)->Args({10000, 10000})->Args({10000, 0})->Args({0, 10000})->Unit(benchmark::kMicrosecond);

void BM_RoutinesResumingEveryFrame(benchmark::State& state) {
  sh::Runtime runtime("bench");
  sh::Scene& scene = runtime.ActiveScene();
  auto tick = [](Waiter& w) -> sh::Routine {
    for (;;) {
      co_await sh::NextFrame();
      ++w.wakes;
    }
  };
  for (int i = 0; i < state.range(0); ++i) {
    Waiter& w = scene.CreateGameObject("ticker").AddComponent<Waiter>();
    w.StartRoutine(tick(w));
  }
  for (auto _ : state) runtime.Frame(1.f / 60.f);
}
BENCHMARK(BM_RoutinesResumingEveryFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
