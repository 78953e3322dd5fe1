// Routines: every wait, stopping, ownership, nesting and re-entrant stops.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace sh {
namespace {

// The tests drive a runtime by hand in fixed 0.1 s frames and find out how far a coroutine got
// from the strings it appended to a list. StartRoutine runs a routine up to its first wait and
// later frames resume it, so a test starts routines, runs some frames and compares the list. Tests
// that only need a log use the fixture's host, while those whose routines work on members bring
// their own behaviour. Time moves only by what is passed to each frame, so results do not depend
// on the machine's speed.
constexpr float kFrame = 0.1f;

class Host : public Behaviour {
  SH_CLASS_INLINE(Host, Behaviour)
  std::vector<std::string> steps;
  RoutineHandle loop;
};

class RoutineTest : public ::testing::Test {
 protected:
  // Declaration order matters: the runtime must exist before the host is created in its scene, and
  // steps is bound to a member of that host. Once a test destroys the host, both references dangle
  // and must not be read.
  Runtime runtime{"routines"};
  Host& host = runtime.ActiveScene().CreateGameObject("host").AddComponent<Host>();
  std::vector<std::string>& steps = host.steps;
};

// The wait is taken by value and so lives in the coroutine's frame, while the host is only
// referenced and must outlive the routine. One entry in steps means still waiting, two mean
// resumed.
Routine Steps(Host& h, detail::WaitAwaiter wait) {
  h.steps.push_back("before");
  co_await std::move(wait);
  h.steps.push_back("after");
}

TEST_F(RoutineTest, StartsSynchronouslyUpToItsFirstWait) {
  host.StartRoutine(Steps(host, NextFrame()));
  EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
  runtime.Frame(kFrame);
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, WaitSecondsFollowsGameTimeAndStandsStillAtTimeScaleZero) {
  host.StartRoutine(Steps(host, WaitSeconds(0.25f)));
  // Two frames give 0.2 s. The ten at scale 0 add nothing, and the next one at scale 1 brings the
  // total to 0.3 s, which ends the wait.
  runtime.Run(2, kFrame);
  EXPECT_EQ(steps.size(), 1u) << "0.2 s of 0.25 s";
  runtime.Time().SetTimeScale(0.f);
  runtime.Run(10, kFrame);
  EXPECT_EQ(steps.size(), 1u);
  runtime.Time().SetTimeScale(1.f);
  runtime.Frame(kFrame);
  EXPECT_EQ(steps.size(), 2u);
}

TEST_F(RoutineTest, RealSecondsAndEndOfFrameRunWhileTimeScaleIsZero) {
  runtime.Time().SetTimeScale(0.f);
  host.StartRoutine(Steps(host, WaitRealSeconds(0.25f)));
  runtime.Run(2, kFrame);
  EXPECT_EQ(steps.size(), 1u);
  runtime.Frame(kFrame);
  EXPECT_EQ(steps.size(), 2u);

  steps.clear();
  host.StartRoutine(Steps(host, EndOfFrame()));
  EXPECT_EQ(steps.size(), 1u);
  runtime.Frame(kFrame);
  EXPECT_EQ(steps.size(), 2u) << "end of the frame in which it waited";
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdateAndRender) {
  struct Order : FrameSystem {
    std::vector<std::string>* steps;
    void Render() override { steps->push_back("render"); }
  } order;
  order.steps = &steps;
  runtime.AddSystem(order);
  struct Late : Behaviour {
    SH_CLASS_INLINE(Late, Behaviour)
    std::vector<std::string>* steps = nullptr;
    void LateUpdate() override { steps->push_back("late"); }
  };
  auto& late = runtime.ActiveScene().CreateGameObject("late").AddComponent<Late>();
  late.steps = &steps;
  auto eof = [](Host& h) -> Routine {
    co_await EndOfFrame();
    h.steps.push_back("eof");
    co_await EndOfFrame();  // waits for the next frame's end, not this one's
    h.steps.push_back("eof2");
  };
  host.StartRoutine(eof(host));
  runtime.Frame(kFrame);
  // Each frame's entries show the order: late update, render, end of frame. If the pass that
  // resumed the first EndOfFrame also satisfied the second, eof2 would already be in this list.
  EXPECT_EQ(steps, (std::vector<std::string>{"late", "render", "eof"}));
  runtime.Frame(kFrame);
  EXPECT_EQ(steps, (std::vector<std::string>{"late", "render", "eof", "late", "render", "eof2"}));
  // The system is a local while the runtime outlives the test body, so it must be taken out before
  // the function returns.
  runtime.RemoveSystem(order);
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckEachFrameAndContinueAtOnceWhenAlreadyMet) {
  bool open = false;
  host.StartRoutine(Steps(host, WaitUntil([&] { return open; })));
  runtime.Run(3, kFrame);
  EXPECT_EQ(steps.size(), 1u);
  open = true;
  runtime.Frame(kFrame);
  EXPECT_EQ(steps.size(), 2u);

  steps.clear();
  host.StartRoutine(Steps(host, WaitUntil([&] { return open; })));
  EXPECT_EQ(steps.size(), 2u) << "a condition that already holds does not wait";

  steps.clear();
  host.StartRoutine(Steps(host, WaitWhile([&] { return open; })));
  runtime.Run(2, kFrame);
  EXPECT_EQ(steps.size(), 1u);
  open = false;
  runtime.Frame(kFrame);
  EXPECT_EQ(steps.size(), 2u);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
  // The name is taken by value because the loop reads it again after each wait, when a reference
  // to the temporary argument would dangle. Recording before the wait means that starting already
  // adds an entry.
  auto ticker = [](Host& h, std::string name) -> Routine {
    for (;;) {
      h.steps.push_back(name);
      co_await NextFrame();
    }
  };
  RoutineHandle a = host.StartRoutine(ticker(host, "a"));
  RoutineHandle b = host.StartRoutine(ticker(host, "b"));
  host.StartRoutine(ticker(host, "c"));
  EXPECT_EQ(host.RunningRoutineCount(), 3);
  host.StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  steps.clear();
  runtime.Frame(kFrame);
  EXPECT_EQ(steps, (std::vector<std::string>{"b", "c"}));
  host.StopAllRoutines();
  EXPECT_FALSE(b.IsRunning());
  steps.clear();
  runtime.Run(3, kFrame);
  EXPECT_TRUE(steps.empty());
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndDisablingDoesNot) {
  RoutineHandle h = host.StartRoutine(Steps(host, WaitSeconds(0.15f)));
  host.SetEnabled(false);
  runtime.Run(2, kFrame);
  EXPECT_EQ(steps.size(), 2u) << "a disabled behaviour's routine still runs";

  steps.clear();
  // The behaviour is still disabled from above, yet the routine starts and takes its first step;
  // what counts is whether the game object is active.
  h = host.StartRoutine(Steps(host, WaitSeconds(0.15f)));
  host.GetGameObject().SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  host.GetGameObject().SetActive(true);
  runtime.Run(3, kFrame);
  EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndRunsNothing) {
  LogCapture capture(runtime.Log());
  host.GetGameObject().SetActive(false);
  // Calling Steps leaves no entry because it only builds the routine; the body first runs when
  // StartRoutine accepts it, which it does not do here.
  RoutineHandle h = host.StartRoutine(Steps(host, NextFrame()));
  EXPECT_FALSE(h);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                               "Routine couldn't be started because the game object 'host' is inactive!"));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  // Counts destructions of a local in the coroutine's frame. The loop below never leaves that
  // scope, so only destroying the frame raises the count, and exactly 1 rules out both a leak and
  // a double release.
  struct Counter {
    int* destroyed;
    ~Counter() { ++*destroyed; }
  };
  int framesFreed = 0;
  auto holder = [](Host& h, int* freed) -> Routine {
    Counter c{freed};
    for (;;) {
      h.steps.push_back("tick");
      co_await NextFrame();
    }
  };
  RoutineHandle h = host.StartRoutine(holder(host, &framesFreed));
  runtime.ActiveScene().Destroy(host.GetGameObject());
  runtime.Frame(kFrame);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(framesFreed, 1) << "the frame is freed with its owner";
}

TEST_F(RoutineTest, AwaitingAChildRoutineContinuesWhenItEnds) {
  auto child = [](Host& h) -> Routine {
    h.steps.push_back("child start");
    co_await WaitSeconds(0.2f);
    h.steps.push_back("child end");
  };
  auto parent = [child](Host& h) -> Routine {
    h.steps.push_back("parent start");
    co_await child(h);
    h.steps.push_back("parent end");
  };
  host.StartRoutine(parent(host));
  EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start"}));
  // Two frames of 0.1 s just reach the 0.2 s wait, so a wait ends on reaching its length, not only
  // on passing it.
  runtime.Run(2, kFrame);
  EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}))
      << "the parent continues in the same step as the child ends";

  // A child that never waits does not make the parent wait either.
  steps.clear();
  auto instant = [](Host& h) -> Routine {
    h.steps.push_back("instant");
    co_return;
  };
  auto parent2 = [instant](Host& h) -> Routine {
    co_await instant(h);
    h.steps.push_back("parent2 end");
  };
  host.StartRoutine(parent2(host));
  EXPECT_EQ(steps, (std::vector<std::string>{"instant", "parent2 end"}));
}

TEST_F(RoutineTest, AwaitingAStoppedRoutineContinuesAtTheNextStep) {
  auto forever = [](Host& h) -> Routine {
    for (;;) co_await WaitSeconds(100.f);
    h.steps.push_back("unreachable");
  };
  RoutineHandle target = host.StartRoutine(forever(host));
  auto waiter = [](Host& h, RoutineHandle t) -> Routine {
    // A handle names a routine that was started separately, so stopping the target leaves the
    // waiter alive and counts as the end it waits for. A routine awaited directly belongs to its
    // parent's chain instead.
    co_await t;
    h.steps.push_back("waiter resumed");
  };
  host.StartRoutine(waiter(host, target));
  runtime.Frame(kFrame);
  EXPECT_TRUE(steps.empty());
  host.StopRoutine(target);
  runtime.Frame(kFrame);
  EXPECT_EQ(steps, (std::vector<std::string>{"waiter resumed"}));
}

// A ghost whose hunt awaits a chase that never ends on its own, through a third link.
class ChasingGhost : public Behaviour {
  SH_CLASS_INLINE(ChasingGhost, Behaviour)

  std::vector<std::string> steps;
  RoutineHandle hunt;
  int chaseStopsTheHuntAt = -1;  // the chase's step that stops the hunt; -1: it never does

  Routine Hunt() {
    steps.push_back("hunt");
    // This wait is needed: the first step runs inside StartRoutine, before the returned handle is
    // assigned to hunt. Had Chase run in that step, it would have passed an empty handle to
    // StopRoutine.
    co_await NextFrame();
    co_await Chase();
    steps.push_back("hunt goes on");
  }
  Routine Chase() {
    for (int i = 0;; ++i) {
      steps.push_back("chase");
      if (i == chaseStopsTheHuntAt) StopRoutine(hunt);  // a state changing itself from its own step
      // StopRoutine returns into the step that called it, so this line is reached even after the
      // hunt was stopped. The frames in use must therefore last until the step suspends. Stride
      // records only after its wait, so nothing more is added.
      co_await Stride();
    }
  }
  Routine Stride() {
    co_await NextFrame();
    steps.push_back("stride");
  }
};

TEST_F(RoutineTest, StoppingARoutineEndsTheWholeChainItAwaits) {
  struct Case {
    const char* what;
    int stopAt;
    std::vector<std::string> stepsAtStop;
  };
  // The start records hunt, frame 1 enters Chase and records chase with i = 0, and frame 2 records
  // stride and then chase with i = 1. A stop at 1 or from outside leaves four entries; a stop at 0
  // leaves two and frame 2 adds none.
  const Case cases[] = {
      {"stopped from outside", -1, {"hunt", "chase", "stride", "chase"}},
      {"stopped from inside the chase", 1, {"hunt", "chase", "stride", "chase"}},
      {"stopped from the chase's first step", 0, {"hunt", "chase"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& ghost = runtime.ActiveScene().CreateGameObject(c.what).AddComponent<ChasingGhost>();
    ghost.chaseStopsTheHuntAt = c.stopAt;
    ghost.hunt = ghost.StartRoutine(ghost.Hunt());
    runtime.Run(2, kFrame);
    if (c.stopAt < 0) ghost.StopRoutine(ghost.hunt);
    EXPECT_FALSE(ghost.hunt);
    EXPECT_EQ(ghost.steps, c.stepsAtStop);
    runtime.Run(3, kFrame);
    EXPECT_EQ(ghost.steps, c.stepsAtStop) << "nothing of the chain steps after the stop";
    EXPECT_EQ(ghost.RunningRoutineCount(), 0);
  }
}

// A short timed sequence written in a method, the natural way: a lambda handed over uncalled.
class Speaker : public Behaviour {
  SH_CLASS_INLINE(Speaker, Behaviour)

  std::vector<std::string>* said = nullptr;  // outlives the speaker

  RoutineHandle SayLater(std::string line, std::shared_ptr<int> token) {
    // A coroutine lambda's captures live in the lambda object, not in the coroutine's frame. If it
    // were called here, the body would read a destroyed temporary after its first wait; handed
    // over uncalled, it can be kept as long as the routine.
    return StartRoutine([this, line, token]() -> Routine {
      co_await WaitSeconds(0.1f);
      said->push_back(line);  // read from the kept lambda, after a wait
      co_await NextFrame();
      said->push_back(line + " again");
    });
  }
};

TEST_F(RoutineTest, ALambdaRoutineKeepsWhatItCapturedUntilItEnds) {
  enum class End { Finishes, Stopped, OwnerDestroyed };
  struct Case {
    const char* what;
    End end;
    std::vector<std::string> said;
  };
  const std::string line(40, 'w');  // long enough to live on the heap
  const Case cases[] = {
      {"finishes", End::Finishes, {line, line + " again"}},
      {"is stopped", End::Stopped, {line}},
      {"loses its owner", End::OwnerDestroyed, {line}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& speaker = runtime.ActiveScene().CreateGameObject(c.what).AddComponent<Speaker>();
    std::vector<std::string> said;
    speaker.said = &said;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> captured = token;
    // The token is moved in and SayLater's parameter dies on return, so the kept lambda holds the
    // last shared reference and the weak pointer expires together with it.
    RoutineHandle h = speaker.SayLater(line, std::move(token));
    runtime.Frame(kFrame);
    EXPECT_TRUE(h) << "running";
    EXPECT_FALSE(captured.expired()) << "the lambda is kept while its routine runs";
    if (c.end == End::Stopped) speaker.StopRoutine(h);
    // The speaker reference dangles from here on, so the checks below use only the handle and the
    // test's own locals.
    if (c.end == End::OwnerDestroyed) runtime.ActiveScene().DestroyImmediate(speaker.GetGameObject());
    runtime.Run(2, kFrame);
    EXPECT_FALSE(h) << "a handle tests false once its routine has ended";
    EXPECT_TRUE(captured.expired()) << "the lambda goes with the routine's frame";
    EXPECT_EQ(said, c.said);
  }
}

// The ghost's pattern: a state loop whose step changes state, stopping that very loop and starting
// the next one from inside it.
TEST_F(RoutineTest, ALoopCanStopItselfAndStartItsSuccessor) {
  struct Machine : Behaviour {
    SH_CLASS_INLINE(Machine, Behaviour)
    std::vector<std::string> log;
    RoutineHandle loop;
    int generation = 0;
    Routine Loop(int gen) {
      for (int i = 0;; ++i) {
        log.push_back("loop" + std::to_string(gen) + "." + std::to_string(i));
        // Only the first generation switches, and not before i = 1: at i = 0 the loop still runs
        // inside StartRoutine and its handle has not been stored, so there would be nothing to
        // stop.
        if (gen == 0 && i == 1) ChangeState();
        co_await NextFrame();
      }
    }
    void ChangeState() {
      StopRoutine(loop);
      // This runs while the old loop's step is still on the stack. The new loop takes its first
      // step within the call, so frame 1 logs loop0.1 and loop1.0, and frames 2 and 3 add loop1.1
      // and loop1.2.
      loop = StartRoutine(Loop(++generation));
    }
  };
  auto& m = runtime.ActiveScene().CreateGameObject("ghost").AddComponent<Machine>();
  m.loop = m.StartRoutine(m.Loop(0));
  runtime.Run(3, kFrame);
  EXPECT_EQ(m.log, (std::vector<std::string>{"loop0.0", "loop0.1", "loop1.0", "loop1.1", "loop1.2"}));
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnOwner) {
  auto selfDestruct = [](Host& h) -> Routine {
    co_await NextFrame();
    h.steps.push_back("boom");
    // The host and its steps are gone after this call, but the routine still runs on to its next
    // wait, so its frame must survive that far and h must not be used again.
    h.GetScene().DestroyImmediate(h.GetGameObject());
    co_await NextFrame();
    ADD_FAILURE() << "a routine of a destroyed owner resumed";
  };
  host.StartRoutine(selfDestruct(host));
  runtime.Run(3, kFrame);
  EXPECT_EQ(runtime.ActiveScene().Find("host"), nullptr);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
  LogCapture capture(runtime.Log());
  auto thrower = [](Host&) -> Routine {
    co_await NextFrame();
    throw std::runtime_error("cursed");
  };
  RoutineHandle h = host.StartRoutine(thrower(host));
  runtime.Frame(kFrame);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Exception in a routine of 'host': cursed"));
}

TEST_F(RoutineTest, AConditionThatThrowsEndsItsRoutineAndTheFrameGoesOn) {
  LogCapture capture(runtime.Log());
  std::vector<int> items = {1};
  // The condition is tried at once on starting, so items must still hold its element: 1 == 2 is
  // false and the routine waits. After the clear, at(0) throws std::out_of_range at the next
  // check, inside a frame.
  RoutineHandle fragile = host.StartRoutine(Steps(host, WaitUntil([&] { return items.at(0) == 2; })));
  auto ticker = [](Host& h) -> Routine {
    for (;;) {
      co_await NextFrame();
      h.steps.push_back("tick");
    }
  };
  host.StartRoutine(ticker(host));
  items.clear();
  runtime.Run(3, kFrame);
  EXPECT_FALSE(fragile.IsRunning());
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "tick"), 3);
  EXPECT_TRUE(capture.ContainsFragment("Exception in a routine of 'host'"));
}

}  // namespace
}  // namespace sh
