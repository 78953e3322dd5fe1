#pragma once
// Routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   Routine Blink() {
//     for (;;) { light.SetOn(!light.On()); co_await WaitSeconds(0.5f); }
//   }
//   RoutineHandle h = StartRoutine(Blink());
//   // A short sequence in a method: hand over the lambda itself; it lives as long as the routine.
//   StartRoutine([this, sound] () -> Routine { co_await WaitSeconds(0.1f); Play(sound); });
//
// Never start a lambda by calling it (`StartRoutine([..]() -> Routine {..}())`): the routine keeps
// a pointer to the lambda, which is gone at the end of that statement.
//
// A started routine runs at once up to its first wait. A stopped routine is never resumed; its
// frame is freed once control is back in the scheduler. Awaiting a Routine starts it on the same
// owner and continues when it ends (finishes, or is stopped); stopping the awaiting routine stops
// that child too, and the child's own child, down the chain. Awaiting a RoutineHandle only waits:
// that routine was started on its own and runs on when the waiter stops.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace sh {

namespace detail {
struct RoutineState;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine that was never started is discarded with its frame.
  ~Routine();

  // Hands the frame to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle waiting);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// A weak handle on a started routine: it may stop it or await it; it never keeps it alive.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

  // True until the routine finishes or is stopped; an empty handle is not running.
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  const std::weak_ptr<detail::RoutineState>& State() const { return state_; }

  struct Awaiter {
    std::weak_ptr<detail::RoutineState> target;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

namespace detail {
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, While, Routine, Ready };

// Shared by every wait: parks the routine, or keeps it suspended for good once it is stopped.
struct WaitAwaiter {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle waiting);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Game seconds (scaled by timeScale; stands still at 0).
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {detail::WaitKind::Seconds, seconds, {}}; }
// Real seconds, whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {detail::WaitKind::RealSeconds, seconds, {}}; }
// Resumes in the next frame's routine step.
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0.0, {}}; }
// Resumes after rendering, at the end of this frame (of the next one when already there).
inline detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0.0, {}}; }
// Continues at once when the condition already holds, otherwise checks it every routine step.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {detail::WaitKind::Until, 0.0, std::move(condition)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return {detail::WaitKind::While, 0.0, std::move(condition)};
}

}  // namespace sh
