/*
 * Resumes coroutine routines when their waits are over and frees their frames when they end. Start
 * runs a routine up to its first wait, which files its state in a time heap, the parked list, the
 * end-of-frame list or the waiter list of another routine. ResumeDue and ResumeEndOfFrame take
 * states out again and pass them to Resume. Finished and stopped states gather in ended_, and Reap
 * destroys their frames only when no routine is running, as depth_ tells.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/game_time.h"
#include "platform/core/log.h"

namespace sh {

// Only sets the flags, since Stop would add waiters to parked_ during the walk. Frames not in
// ended_ are freed by their state's destructor when its last owner lets go.
RoutineScheduler::~RoutineScheduler() {
  auto stopAll = [](std::vector<std::shared_ptr<detail::RoutineState>>& list) {
    for (auto& s : list) s->stopped = true;
  };
  stopAll(parked_);
  stopAll(endOfFrame_);
  for (auto* heap : {&timed_, &realTimed_})
    for (auto& t : *heap) t.state->stopped = true;
  Reap();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine,
                                      std::vector<std::shared_ptr<detail::RoutineState>>& ownerList,
                                      std::shared_ptr<void> callable) {
  auto state = std::make_shared<detail::RoutineState>();
  state->callable = std::move(callable);
  state->handle = routine.Release();
  state->owner = &owner;
  state->scheduler = this;
  // Must be set before the first resume, because each co_await finds its state through the
  // promise.
  state->handle.promise().state = state.get();
  std::erase_if(ownerList, [](const auto& s) { return s->Done(); });
  // Listed with its owner before it runs, so the list already holds it if its first steps look
  // there.
  ownerList.push_back(state);
  RoutineHandle handle(state);
  Resume(state);
  return handle;
}

void RoutineScheduler::Stop(const std::shared_ptr<detail::RoutineState>& state) {
  if (!state || state->Done()) return;
  // Set before anything else, so a nested Stop on the same routine returns at once.
  state->stopped = true;
  state->condition = nullptr;
  // Whoever awaited it continues at the next routine step.
  for (auto& waiter : state->waiters) {
    if (waiter->Done()) continue;
    waiter->wait = detail::WaitKind::Ready;
    parked_.push_back(waiter);
  }
  state->waiters.clear();
  ended_.push_back(state);
  // The chain it awaits ends with it (a hunt stopped while it chases stops the chase).
  if (auto child = state->child.lock()) Stop(child);
  // A routine can stop itself or one that is resuming it, so frames are freed only after all of
  // them have returned.
  if (depth_ == 0) Reap();
}

// suspendFrame is the last frame in which the routine may not resume. Parked during frame 8 it is
// 8, so frame 9 is the first chance; parked between frames with the count at 8 it is 7, so frame 8
// will do.
void RoutineScheduler::Park(detail::RoutineState& state, const detail::WaitAwaiter& wait) {
  state.wait = wait.kind;
  // Between frames, the frame to come counts as the next one.
  state.suspendFrame = time_.InFrame() ? time_.FrameCount() : time_.FrameCount() - 1;
  state.condition = wait.condition;
  switch (wait.kind) {
    case detail::WaitKind::Seconds:
      state.wakeTime = time_.Time() + wait.seconds;
      break;
    case detail::WaitKind::RealSeconds:
      state.wakeTime = time_.UnscaledTime() + wait.seconds;
      break;
    default:
      break;
  }
  if (wait.kind == detail::WaitKind::Seconds || wait.kind == detail::WaitKind::RealSeconds) {
    const bool real = wait.kind == detail::WaitKind::RealSeconds;
    auto& heap = real ? realTimed_ : timed_;
    heap.push_back(TimedWait{state.wakeTime, nextOrder_++, real, state.shared_from_this()});
    // std::greater turns the max-heap into a min-heap, so the front is the next wait to expire.
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
  } else if (wait.kind == detail::WaitKind::EndOfFrame) {
    endOfFrame_.push_back(state.shared_from_this());
  } else {
    parked_.push_back(state.shared_from_this());
  }
}

// The waiting routine enters none of the scheduler's own lists; Finish or Stop on the target wakes
// it.
void RoutineScheduler::ParkOnRoutine(detail::RoutineState& waiting, detail::RoutineState& target) {
  waiting.wait = detail::WaitKind::Routine;
  target.waiters.push_back(waiting.shared_from_this());
}

void RoutineScheduler::ParkOnChild(detail::RoutineState& waiting, detail::RoutineState& child) {
  ParkOnRoutine(waiting, child);
  // This link is what Stop follows downward. Waiting on a handle does not set it, so that target
  // runs on.
  waiting.child = child.weak_from_this();
}

bool RoutineScheduler::Due(const detail::RoutineState& s) const {
  // Tested before the frame check, so a routine released by Stop need not wait another frame.
  if (s.wait == detail::WaitKind::Ready) return true;
  if (time_.FrameCount() <= s.suspendFrame) return false;  // never in the frame it suspended
  switch (s.wait) {  // time waits are in the heaps, not here
    case detail::WaitKind::NextFrame:
      return true;
    case detail::WaitKind::Until:
      return !s.condition || s.condition();
    case detail::WaitKind::While:
      return !s.condition || !s.condition();
    default:
      return false;
  }
}

void RoutineScheduler::ResumeTimed(bool realTime) {
  auto& heap = realTime ? realTimed_ : timed_;
  const double now = realTime ? time_.UnscaledTime() : time_.Time();
  std::vector<TimedWait> notYet;  // due by the clock, but parked in this very frame
  while (!heap.empty() && heap.front().wakeTime <= now) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    TimedWait due = std::move(heap.back());
    heap.pop_back();
    detail::RoutineState& s = *due.state;
    const auto kind = realTime ? detail::WaitKind::RealSeconds : detail::WaitKind::Seconds;
    // Stopping a routine leaves its heap entry behind, so an entry counts only if the state still
    // waits for this very time.
    if (s.Done() || s.wait != kind || s.wakeTime != due.wakeTime) continue;  // stale entry
    if (time_.FrameCount() <= s.suspendFrame) {
      notYet.push_back(std::move(due));
      continue;
    }
    Resume(due.state);
  }
  // Put back only after the loop; pushed back inside it, a zero-second wait would return to the
  // front forever.
  for (auto& t : notYet) {
    heap.push_back(std::move(t));
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
  }
}

void RoutineScheduler::ResumeDue() {
  ResumeTimed(false);
  ResumeTimed(true);
  std::vector<std::shared_ptr<detail::RoutineState>> list;
  // Swapping first means that routines parking during this pass join the new list and are not
  // visited until the next one.
  list.swap(parked_);
  parked_.reserve(list.size());
  for (auto& s : list) {
    if (s->Done() || s->wait == detail::WaitKind::Routine) continue;
    bool due = false;
    try {
      due = Due(*s);
    } catch (const std::exception& e) {
      // A condition that throws ends its routine, like an exception inside the routine would.
      log_.Error("Exception in a routine of '{0}': {1}", OwnerName(*s), e.what());
      Stop(s);
      continue;
    }
    if (due) {
      Resume(s);
    } else {
      parked_.push_back(std::move(s));
    }
  }
  Reap();
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Routines that wait for the end of the frame from inside this step wait for the next one.
  std::vector<std::shared_ptr<detail::RoutineState>> list;
  list.swap(endOfFrame_);
  for (auto& s : list) {
    if (!s->Done() && s->wait == detail::WaitKind::EndOfFrame) Resume(s);
  }
  Reap();
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& state) {
  if (state->Done()) return;
  std::shared_ptr<detail::RoutineState> keep = state;  // the lists may drop it while it runs
  // Cleared before resuming, because the routine may park again inside resume() and its new wait
  // must survive.
  keep->wait = detail::WaitKind::None;
  keep->condition = nullptr;
  keep->child.reset();
  keep->executing = true;
  ++depth_;
  keep->handle.resume();
  --depth_;
  keep->executing = false;
  // A routine stopped while running is already in ended_, so Finish must not add it again.
  if (keep->handle.done() && !keep->stopped) Finish(keep);
  if (depth_ == 0) Reap();
}

void RoutineScheduler::Finish(const std::shared_ptr<detail::RoutineState>& state) {
  state->finished = true;
  // The exception is logged here and goes no further: waiters continue as after a normal end.
  if (auto error = state->handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      log_.Error("Exception in a routine of '{0}': {1}", OwnerName(*state), e.what());
    } catch (...) {
      log_.Error("Exception in a routine of '{0}'", OwnerName(*state));
    }
  }
  ended_.push_back(state);
  // Moved out first, since resumed waiters can run code that changes the list. They continue at
  // once, unlike those released by Stop.
  auto waiters = std::move(state->waiters);
  state->waiters.clear();
  for (auto& waiter : waiters) {
    if (!waiter->Done() && waiter->wait == detail::WaitKind::Routine) Resume(waiter);
  }
}

void RoutineScheduler::Reap() {
  if (depth_ != 0) return;
  std::vector<std::shared_ptr<detail::RoutineState>> ended;
  // Destroying a frame can end more routines, so the walk uses its own list while ended_ takes the
  // new ones.
  ended.swap(ended_);
  for (auto& s : ended) {
    if (s->executing) {
      ended_.push_back(s);
      continue;
    }
    if (s->handle) {
      auto h = s->handle;
      // Cleared before destroy() so that neither a nested call nor the state's destructor frees
      // the frame twice.
      s->handle = {};
      h.destroy();  // locals' destructors may stop or start routines: they land in ended_
    }
    s->callable.reset();  // after its frame, which points into it
  }
}

std::string RoutineScheduler::OwnerName(const detail::RoutineState& state) const {
  return state.owner ? state.owner->Name() : std::string("?");
}

}  // namespace sh
