#pragma once
// One device: its clock, random generator, log hub, routines, active scene, registered classes, the
// engine systems stepped each frame, and the game's process-wide values (Global<T>()). Several
// runtimes in one process share nothing. A new runtime's class registry holds the kernel's own
// classes (RegisterCoreClasses); the game adds its list (RegisterGameClasses).

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/frame_system.h"
#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

namespace sh {

class Runtime {
 public:
  explicit Runtime(std::string name = "runtime", std::uint32_t seed = 0x5eed5eedu);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime stepping on this thread (set during Frame and while hooks run); null outside.
  static Runtime* Current();
  // Makes `runtime` current on this thread for the scope's life (tests, loaders, tools). While any
  // scope of a runtime is open, engine code may be on the stack: a replaced scene is freed only when
  // the last one closes.
  class Scope {
   public:
    explicit Scope(Runtime& runtime);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Runtime& runtime_;
    Runtime* previous_;
  };

  const std::string& Name() const { return name_; }
  GameTime& Time() { return time_; }
  const GameTime& Time() const { return time_; }
  sh::Log& Log() { return log_; }
  sh::Random& Random() { return random_; }
  RoutineScheduler& Routines() { return routines_; }
  ClassRegistry& Classes() { return classes_; }

  Scene& ActiveScene() { return *scene_; }
  // Starts a new, empty active scene, at once. Objects marked DontDestroyOnLoad move into it; the
  // rest of the old scene is destroyed (OnDisable, OnDestroy) before this returns, and its memory is
  // freed once no engine code is running (at the end of the frame, hook or load that asked for it).
  // The loaders' primitive: game code loads scenes through SceneManager, which waits for the frame's
  // end.
  Scene& ReplaceScene(std::string name, int buildIndex = -1);

  // The game's process-wide value of type T, made on first use; destroyed after the scene, last
  // made first.
  template <typename T>
  T& Global() {
    auto it = globals_.find(typeid(T));
    if (it != globals_.end()) return *static_cast<T*>(it->second.get());
    auto value = std::make_shared<T>();
    T& ref = *value;
    globals_.emplace(typeid(T), value);
    globalOrder_.push_back(std::move(value));
    return ref;
  }
  template <typename T>
  bool HasGlobal() const {
    return globals_.contains(typeid(T));
  }

  // Grows whenever a transform's world pose or an object's layer may have changed in this
  // runtime: a system that mirrors poses (physics) need not look again while it stays the same.
  std::uint64_t MotionCount() const { return motionCount_; }
  void NoteMotion() { ++motionCount_; }

  // Systems are stepped in the order added; the runtime does not own them.
  void AddSystem(FrameSystem& system);
  void RemoveSystem(FrameSystem& system);

  // One frame of `realDelta` real seconds, in the frame loop's fixed order (see Frame in the .cpp);
  // the last step, after deferred destroys, is the systems' EndFrame.
  void Frame(float realDelta);
  // Runs `frames` frames of `delta` seconds each.
  void Run(int frames, float delta);

 private:
  friend class Scene;
  Runtime* Enter();
  void Leave(Runtime* previous);
  template <typename Step>
  void ForEachSystem(Step step);

  std::string name_;
  GameTime time_;
  sh::Log log_;
  sh::Random random_;
  RoutineScheduler routines_;
  ClassRegistry classes_;
  std::vector<std::shared_ptr<void>> globalOrder_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> globals_;
  std::vector<FrameSystem*> systems_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<Scene>> retired_;
  int engineDepth_ = 0;
  std::uint64_t motionCount_ = 0;
};

}  // namespace sh
