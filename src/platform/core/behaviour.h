#pragma once
// A component with the frame loop's hooks and its own routines.
//
// Hook order: Awake (on creation while active, or at first activation), OnEnable, Start (before the
// first Update), then FixedUpdate / Update / LateUpdate each frame; OnDisable when disabled or
// deactivated; OnDestroy last. Deactivating the object stops its routines; disabling does not.

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace sh {

class Collider;
struct Collision;

class Behaviour : public Component {
  SH_CLASS(Behaviour, Component)

 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  // Runs `routine` now up to its first wait. On an inactive object nothing runs: a warning is
  // logged and the handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  // The same for a routine written as a lambda in a method, handed over uncalled:
  //   StartRoutine([this, sound]() -> Routine { co_await WaitSeconds(0.1f); Play(sound); });
  // The lambda is kept until the routine's frame is freed, so what it captured outlives every wait.
  template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Routine> && std::is_invocable_r_v<Routine, std::decay_t<F>&>)
  RoutineHandle StartRoutine(F&& makeRoutine) {
    auto kept = std::make_shared<std::decay_t<F>>(std::forward<F>(makeRoutine));
    Routine routine = (*kept)();
    return StartKept(std::move(routine), std::move(kept));
  }
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  // Routines of this behaviour that have not ended.
  int RunningRoutineCount() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnTransformParentChanged() {}

 private:
  friend class Scene;
  friend struct BehaviourDispatch;

  // The frame hooks, overridden by the classes that use them (at any access). The base bodies run
  // only when a class has no override of its own: they tell the scene to stop calling that hook
  // for this behaviour. Being private, they cannot be reached by a derived class's call to its
  // base, which would pass for a missing override.
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();

  enum FrameHookBit : unsigned char { kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4 };
  RoutineHandle StartKept(Routine routine, std::shared_ptr<void> callable);

  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool started_ = false;
  bool pendingStart_ = false;
  bool destroyed_ = false;
  bool tearingDown_ = false;  // from its OnDisable on the way out; it starts no more routines
  unsigned char unusedHooks_ = 0;  // FrameHookBit of each frame hook this class does not override
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

// The engine's way into the protected hooks (physics and the scene call through it).
struct BehaviourDispatch {
  static void TriggerEnter(Behaviour& b, Collider& other);
  static void TriggerStay(Behaviour& b, Collider& other);
  static void TriggerExit(Behaviour& b, Collider& other);
  static void CollisionEnter(Behaviour& b, const Collision& c);
  static void CollisionStay(Behaviour& b, const Collision& c);
  static void CollisionExit(Behaviour& b, const Collision& c);
};

}  // namespace sh
