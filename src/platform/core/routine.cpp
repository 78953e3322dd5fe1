#include "platform/core/routine.h"

#include "platform/core/behaviour.h"
#include "platform/core/routine_scheduler.h"

namespace sh {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // Emptying the source leaves one owner, so the coroutine is destroyed once.
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
  // The handle holds a weak pointer and does not keep the routine's state alive; an expired state
  // reads as not running.
  auto state = state_.lock();
  return state && !state->Done();
}

namespace detail {

RoutineState::~RoutineState() {
  // Covers a routine that Reap has not handled. Reap clears the handle before destroying it, so
  // the two never destroy the same frame.
  if (handle) handle.destroy();
}

bool WaitAwaiter::await_suspend(Routine::Handle waiting) {
  RoutineState& state = *waiting.promise().state;
  if (state.stopped) return true;  // stays suspended until the scheduler frees it
  // A condition that already holds costs no frame: the routine carries on without being parked.
  if (kind == WaitKind::Until && condition && condition()) return false;
  if (kind == WaitKind::While && condition && !condition()) return false;
  state.scheduler->Park(state, *this);
  return true;
}

}  // namespace detail

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle waiting) {
  detail::RoutineState& state = *waiting.promise().state;
  if (state.stopped) return true;
  auto awaited = target.lock();
  // Waiting for a routine that has ended, or whose state is gone, does not suspend, since nobody
  // would be left to wake the waiter.
  if (!awaited || awaited->Done()) return false;
  state.scheduler->ParkOnRoutine(state, *awaited);
  return true;
}

bool Routine::ChildAwaiter::await_suspend(Handle waiting) {
  detail::RoutineState& state = *waiting.promise().state;
  if (state.stopped) return true;
  // The child runs on the waiting routine's owner, at once, up to its first wait.
  RoutineHandle started = state.owner->StartRoutine(std::move(child));
  auto awaited = started.State().lock();
  if (state.stopped) {  // the child's first steps stopped this routine: the child goes with it
    if (awaited) state.scheduler->Stop(awaited);
    return true;
  }
  if (!awaited || awaited->Done()) return false;
  state.scheduler->ParkOnChild(state, *awaited);
  return true;
}

}  // namespace sh
