#include "app/kernel_demo.h"

#include <glm/geometric.hpp>

#include "platform/core/math.h"

namespace sh::app {

namespace {

// Flickers while the ghost is near; a routine per flicker burst.
class FlickeringLight : public Behaviour {
 public:
  bool on = true;
  Ref<Transform> ghost;

  Routine Burst(int flickers) {
    GetRuntime().Log().Info("[{0}] light '{1}' starts to flicker", GetRuntime().Time().FrameCount(), Name());
    for (int i = 0; i < flickers; ++i) {
      on = !on;
      co_await WaitSeconds(GetRuntime().Random().RangeInclusive(0.05f, 0.2f));
    }
    on = true;
    GetRuntime().Log().Info("[{0}] light '{1}' is steady again", GetRuntime().Time().FrameCount(), Name());
  }

 protected:
  void Update() override {
    if (!ghost || burst_.IsRunning()) return;
    if (glm::distance(ghost->Position(), GetTransform().Position()) < 2.f) {
      burst_ = StartRoutine(Burst(GetRuntime().Random().RangeInclusive(3, 6)));
    }
  }

 private:
  RoutineHandle burst_;
};

// Walks between waypoints, pausing at each.
class WanderingGhost : public Behaviour {
 public:
  std::vector<glm::vec3> waypoints;
  float speed = 1.5f;

 protected:
  void Start() override { StartRoutine(Roam()); }

 private:
  Routine Roam() {
    for (std::size_t next = 0;; next = (next + 1) % waypoints.size()) {
      const glm::vec3 target = waypoints[next];
      co_await WaitUntil([this, target] {
        Transform& t = GetTransform();
        t.SetPosition(math::MoveTowards(t.Position(), target, speed * GetRuntime().Time().DeltaTime()));
        return glm::distance(t.Position(), target) < 1e-3f;
      });
      GetRuntime().Log().Info("[{0}] ghost reached {1}", GetRuntime().Time().FrameCount(), target);
      co_await WaitSeconds(0.5f);
    }
  }
};

}  // namespace

int RunKernelDemo(Runtime& runtime, const KernelDemoOptions& options) {
  int lines = 0;
  const auto id = runtime.Log().Subscribe([&lines](const LogMessage&) { ++lines; });
  runtime.Random().InitState(options.seed);
  Scene& scene = runtime.ReplaceScene("KernelDemo");

  GameObject& house = scene.CreateGameObject("House");
  GameObject& ghostObject = scene.CreateGameObject("Ghost", &house.GetTransform());
  auto& ghost = ghostObject.AddComponent<WanderingGhost>();
  ghost.waypoints = {{4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}};
  for (std::size_t i = 0; i < ghost.waypoints.size(); ++i) {
    const glm::vec3 at = ghost.waypoints[i];
    GameObject& lamp = scene.CreateGameObject("Lamp" + std::to_string(i + 1), &house.GetTransform());
    lamp.GetTransform().SetPosition(at + glm::vec3(0, 1.5f, 0));
    lamp.AddComponent<FlickeringLight>().ghost = &ghostObject.GetTransform();
  }

  runtime.Log().Info("Kernel demo: {0} frames of {1} s", options.frames, options.frameDelta);
  runtime.Run(options.frames, options.frameDelta);
  runtime.Log().Info("Kernel demo done after {0} s of game time", static_cast<float>(runtime.Time().Time()));
  runtime.Log().Unsubscribe(id);
  return lines;
}

}  // namespace sh::app
