/*
 * Switches a behaviour on and off, starts and stops its routines, and passes physics events into
 * its protected hooks. A start first checks that the behaviour and its object can still run, then
 * gives the scheduler the routine together with routines_, the list that counting, StopAllRoutines
 * and the destructor go through. SetEnabled leaves the hooks to the scene.
 */
#include "platform/core/behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace sh {

SH_DESCRIBE(Behaviour) { d.Field("enabled", &Behaviour::enabled_); }

Behaviour::~Behaviour() {
  // The scene stops routines before tearing an object down; this covers objects never in a scene.
  for (auto& state : routines_) {
    // States are shared and can outlive this behaviour, so the owner pointer is cleared before it
    // would dangle.
    state->stopped = true;
    state->owner = nullptr;
  }
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene& scene = GetScene();
  // The flag is already stored, so a change made before Awake or on an inactive object is kept,
  // but no hook runs here.
  if (!scene.RunsHooks() || destroyed_ || !GetGameObject().ActiveInHierarchy() || !awoken_) return;
  if (enabled) {
    scene.EnableHooks(*this);
  } else {
    scene.DisableHooks(*this);
  }
}

// A class overriding only Update ends at 4 | 1 = 5 once the other two base bodies have run.
void Behaviour::Update() { unusedHooks_ |= kUpdateBit; }
void Behaviour::LateUpdate() { unusedHooks_ |= kLateUpdateBit; }
void Behaviour::FixedUpdate() { unusedHooks_ |= kFixedUpdateBit; }

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && GetGameObject().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return StartKept(std::move(routine), nullptr); }

RoutineHandle Behaviour::StartKept(Routine routine, std::shared_ptr<void> callable) {
  if (destroyed_ || tearingDown_ || !IsAlive() || GetGameObject().IsTearingDown()) {
    GetRuntime().Log().Warning("Routine couldn't be started because the game object '{0}' is being destroyed",
                               Name());
    return {};
  }
  if (!GetGameObject().ActiveInHierarchy()) {
    GetRuntime().Log().Warning("Routine couldn't be started because the game object '{0}' is inactive!",
                               Name());
    return {};
  }
  return GetRuntime().Routines().Start(*this, std::move(routine), routines_, std::move(callable));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  auto state = handle.State().lock();
  // An expired handle, or one from another behaviour, is ignored.
  if (!state || state->owner != this) return;
  GetRuntime().Routines().Stop(state);
}

void Behaviour::StopAllRoutines() {
  // The list is moved out first, so the loop doesn't depend on routines_ staying unchanged while
  // the scheduler stops each state.
  auto running = std::move(routines_);
  routines_.clear();
  RoutineScheduler& scheduler = GetRuntime().Routines();
  for (auto& state : running) scheduler.Stop(state);
}

int Behaviour::RunningRoutineCount() const {
  int n = 0;
  // Ended routines can still be in the list, so its size would count too many.
  for (const auto& state : routines_) n += state->Done() ? 0 : 1;
  return n;
}

void BehaviourDispatch::TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
void BehaviourDispatch::TriggerStay(Behaviour& b, Collider& other) { b.OnTriggerStay(other); }
void BehaviourDispatch::TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
void BehaviourDispatch::CollisionEnter(Behaviour& b, const Collision& c) { b.OnCollisionEnter(c); }
void BehaviourDispatch::CollisionStay(Behaviour& b, const Collision& c) { b.OnCollisionStay(c); }
void BehaviourDispatch::CollisionExit(Behaviour& b, const Collision& c) { b.OnCollisionExit(c); }

}  // namespace sh
