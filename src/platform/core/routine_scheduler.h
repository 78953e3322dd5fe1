#pragma once
// Runs the routines of one runtime: starts them, parks them on their waits and resumes them at the
// frame loop's routine and end-of-frame steps.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace sh {

class Behaviour;
class GameTime;
class Log;
class RoutineScheduler;

namespace detail {
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  // A lambda the routine was made from, kept for as long as its frame (the frame points into it).
  std::shared_ptr<void> callable;
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0.0;
  long long suspendFrame = 0;
  std::function<bool()> condition;
  std::vector<std::shared_ptr<RoutineState>> waiters;
  // The child this routine awaits (co_await Child()); a stop goes down to it.
  std::weak_ptr<RoutineState> child;
  bool executing = false;
  bool stopped = false;
  bool finished = false;

  bool Done() const { return stopped || finished; }
  ~RoutineState();
};
}  // namespace detail

class RoutineScheduler {
 public:
  RoutineScheduler(const GameTime& time, Log& log) : time_(time), log_(log) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` at once up to its first wait. The owner keeps the routine's state; `callable`, the
  // lambda the routine came from (if any), is freed after the routine's frame.
  RoutineHandle Start(Behaviour& owner, Routine routine,
                      std::vector<std::shared_ptr<detail::RoutineState>>& ownerList,
                      std::shared_ptr<void> callable = nullptr);
  // Stops the routine and the chain of children it awaits.
  void Stop(const std::shared_ptr<detail::RoutineState>& state);

  // The frame loop's "resume routines" step, and its end-of-frame step.
  void ResumeDue();
  void ResumeEndOfFrame();
  // Frees the frames of ended routines that are no longer executing.
  void Reap();

  // Awaiters only.
  void Park(detail::RoutineState& state, const detail::WaitAwaiter& wait);
  void ParkOnRoutine(detail::RoutineState& waiting, detail::RoutineState& target);
  void ParkOnChild(detail::RoutineState& waiting, detail::RoutineState& child);

 private:
  // Time waits sit in a heap ordered by wake time (then by when they parked), so a frame looks only
  // at the routines that are due.
  struct TimedWait {
    double wakeTime;
    std::uint64_t order;
    bool realTime;
    std::shared_ptr<detail::RoutineState> state;
    bool operator>(const TimedWait& other) const {
      return wakeTime != other.wakeTime ? wakeTime > other.wakeTime : order > other.order;
    }
  };
  void ResumeTimed(bool realTime);

  void Resume(const std::shared_ptr<detail::RoutineState>& state);
  void Finish(const std::shared_ptr<detail::RoutineState>& state);
  bool Due(const detail::RoutineState& state) const;
  std::string OwnerName(const detail::RoutineState& state) const;

  const GameTime& time_;
  Log& log_;
  std::vector<std::shared_ptr<detail::RoutineState>> parked_;
  std::vector<TimedWait> timed_;      // game-time waits, a min-heap
  std::vector<TimedWait> realTimed_;  // real-time waits, a min-heap
  std::uint64_t nextOrder_ = 0;
  std::vector<std::shared_ptr<detail::RoutineState>> endOfFrame_;
  std::vector<std::shared_ptr<detail::RoutineState>> ended_;
  int depth_ = 0;
};

}  // namespace sh
