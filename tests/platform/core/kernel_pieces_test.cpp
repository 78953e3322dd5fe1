// Events, random numbers, hashing, time, maths helpers and several runtimes side by side.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/reflect/json.h"

namespace sh {
namespace {

// Listeners share one list of calls, so a test can check the order across objects and not just the
// number of calls for each.
struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  void OnHit(int n) { calls->push_back(name + std::to_string(n)); }
  void OnOther(int n) { calls->push_back(name + "other" + std::to_string(n)); }
};

TEST(Event, RemovalByIdentityDuringARaiseAppliesFromTheNextRaise) {
  std::vector<std::string> calls;
  Event<int> hit;
  Listener a{&calls, "a"}, b{&calls, "b"};
  hit.Add(&a, &Listener::OnHit);
  hit.Add(&b, &Listener::OnHit);
  hit.Add(&b, &Listener::OnOther);
  hit.Add([&](int n) {
    calls.push_back("lambda" + std::to_string(n));
    // By now b's OnHit has already run in the first raise, so its absence shows in the second. The
    // lambda runs again there, so removing a listener that is no longer present must do no harm.
    hit.Remove(&b, &Listener::OnHit);  // identity is object and member
    // A listener added during a raise is not called by that raise: the first list ends at
    // "lambda1", and "aother2" closes the second.
    hit.Add(&a, &Listener::OnOther);
  });
  hit.Raise(1);
  // Listeners are called in the order they were added. b's two members are separate entries, and
  // only one of them is removed.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "bother1", "lambda1"}));
  calls.clear();
  hit.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "bother2", "lambda2", "aother2"}));
  hit.RemoveAll();
  calls.clear();
  hit.Raise(3);
  EXPECT_TRUE(calls.empty());
}

TEST(Event, ListenersOfDestroyedObjectsAreSkipped) {
  Runtime runtime;
  struct Door : Behaviour {
    SH_CLASS_INLINE(Door, Behaviour)
    int opened = 0;
    void Open() { ++opened; }
  };
  Event<> opened;
  Door& door = runtime.ActiveScene().CreateGameObject("door").AddComponent<Door>();
  opened.Add(&door, &Door::Open);
  opened.Raise();
  EXPECT_EQ(door.opened, 1);
  runtime.ActiveScene().DestroyImmediate(door.GetGameObject());
  opened.Raise();  // must not reach the dead door
  // The dead door's entry is skipped when the event is raised, not taken out, so it still counts.
  EXPECT_EQ(opened.Count(), 1u);
}

TEST(Event, ALambdaWithAnOwnerFallsSilentOnceTheOwnerIsDestroyed) {
  Runtime runtime;
  Scene& scene = runtime.ActiveScene();
  Event<int> clicked;
  std::vector<std::string> heard;
  GameObject& window = scene.CreateGameObject("window");
  GameObject& other = scene.CreateGameObject("other");
  // The lambda holds a plain reference to the window. Naming the window as owner is what keeps the
  // event from calling it, and reading a dead object, after the window is destroyed.
  clicked.Add(&window, [&heard, &window](int n) { heard.push_back(window.Name() + std::to_string(n)); });
  // Two lambdas can't be compared the way an object and member can, so Add returns a handle for
  // removing this one.
  const auto removed = clicked.Add(&other, [&heard](int n) { heard.push_back("removed" + std::to_string(n)); });
  clicked.Add([&heard](int n) { heard.push_back("anyone" + std::to_string(n)); });
  clicked.Remove(removed);
  clicked.Raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"window1", "anyone1"}));
  scene.DestroyImmediate(window);
  clicked.Raise(2);  // must not reach the lambda of the dead window
  EXPECT_EQ(heard, (std::vector<std::string>{"window1", "anyone1", "anyone2"}));
}

TEST(Random, InclusiveBoundsAreReachedAndNeverPassed) {
  Random random(7);
  std::set<int> seen;
  // The seed is fixed, so the outcome is the same on every run. With 2000 draws over six values, a
  // bound that could not be reached would leave the set short of six.
  for (int i = 0; i < 2000; ++i) {
    const int v = random.RangeInclusive(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(random.RangeInclusive(4, 4), 4);
  // Bounds given the wrong way round still give a value between them, here from 3 to 9.
  const int swapped = random.RangeInclusive(9, 3);
  EXPECT_TRUE(swapped >= 3 && swapped <= 9);
  for (int i = 0; i < 2000; ++i) {
    const float f = random.RangeInclusive(-2.f, 2.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 2.f);
  }
  EXPECT_EQ(random.RangeInclusive(1.5f, 1.5f), 1.5f);
  // The full range has no room for a span: draws still cover both signs.
  bool negative = false, positive = false;
  // This range holds 4294967296 values, one more than 32 bits can count, so a span computed in 32
  // bits would wrap to 0.
  for (int i = 0; i < 64; ++i) {
    const int v = random.RangeInclusive(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, EqualSeedsGiveEqualSequences) {
  Random a(1234), b(1234), c(1235);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int va = a.RangeInclusive(0, 1000000);
    EXPECT_EQ(va, b.RangeInclusive(0, 1000000));
    // Single draws of neighbouring seeds may agree by chance, so one difference among the hundred
    // is enough.
    differs |= va != c.RangeInclusive(0, 1000000);
  }
  EXPECT_TRUE(differs);
  a.InitState(99);
  b.InitState(99);
  EXPECT_EQ(a.Value(), b.Value());
}

TEST(Random, Fnv1aMatchesKnownValues) {
  struct Case {
    const char* text;
    std::uint32_t hash;
  };
  const Case cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}, {"chongo was here!\n", 0xd49930d5u}};
  for (const Case& c : cases) EXPECT_EQ(Fnv1a32(c.text), c.hash) << c.text;
}

TEST(GameTime, ScaleCapAndFixedSteps) {
  GameTime time;
  // Only the scaled delta is capped. The unscaled one keeps the full second.
  time.Advance(1.f);  // capped at a third of a second
  EXPECT_NEAR(time.DeltaTime(), 1.f / 3.f, 1e-6f);
  EXPECT_NEAR(time.UnscaledDeltaTime(), 1.f, 1e-6f);
  int steps = 0;
  // Between BeginFixedStep and EndFixedStep, DeltaTime reads as the fixed step, so code shared
  // with Update sees the right length. The loop ends once less than a whole step is left.
  while (time.BeginFixedStep()) {
    ++steps;
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.02f);
    time.EndFixedStep();
  }
  // A third of a second holds 16 whole steps of 0.02 s, which make 0.32 s. The remaining 0.013 s
  // is too short for another.
  EXPECT_EQ(steps, 16);
  time.SetTimeScale(0.f);
  time.Advance(0.5f);
  EXPECT_EQ(time.DeltaTime(), 0.f);
  // Unscaled time runs on while the scale is 0: 1 s from the first advance and 0.5 s from this
  // one.
  EXPECT_NEAR(time.UnscaledTime(), 1.5, 1e-6);
  // A negative scale is taken as 0, so time can stop but not run backwards.
  time.SetTimeScale(-3.f);
  EXPECT_EQ(time.TimeScale(), 0.f);
  time.SetTimeScale(2.f);
  time.Advance(0.1f);
  EXPECT_NEAR(time.DeltaTime(), 0.2f, 1e-6f);
}

TEST(GameTime, FixedStepsAddUpOverManyFrames) {
  Runtime runtime;
  struct Counter : FrameSystem {
    int steps = 0;
    void FixedStep(float) override { ++steps; }
  } counter;
  runtime.AddSystem(counter);
  // Each frame is half a step long, so a step falls due every second frame. The remainder must be
  // carried from frame to frame, or no step would ever run.
  runtime.Run(50, 0.01f);  // 0.5 s at 0.02 s steps
  EXPECT_EQ(counter.steps, 25);
  // The counter is declared after the runtime and so is destroyed before it. Removing it here
  // keeps the runtime from holding a dead system.
  runtime.RemoveSystem(counter);
}

TEST(Math, InterpolationAndRounding) {
  EXPECT_EQ(math::Lerp(0.f, 10.f, 1.5f), 10.f);
  EXPECT_EQ(math::Lerp(0.f, 10.f, -1.f), 0.f);
  EXPECT_EQ(math::LerpUnclamped(0.f, 10.f, 1.5f), 15.f);
  // Pairs of input and expected result. Ties go to the even neighbour, so 1.5 and 2.5 both give 2,
  // while 2.6 is no tie and gives 3.
  const float halves[][2] = {{0.5f, 0.f}, {1.5f, 2.f}, {2.5f, 2.f}, {-2.5f, -2.f}, {3.5f, 4.f}, {2.6f, 3.f}};
  for (auto& h : halves) EXPECT_EQ(math::RoundHalfToEven(h[0]), h[1]) << h[0];
  EXPECT_EQ(math::RoundToInt(2.5f), 2);

  const glm::quat a = math::EulerToQuat({0, 0, 0});
  const glm::quat b = math::EulerToQuat({0, 90, 0});
  const glm::quat mid = math::Nlerp(a, b, 0.5f);
  EXPECT_NEAR(glm::length(mid), 1.f, 1e-6f);
  EXPECT_NEAR(math::Angle(a, mid), 45.f, 1e-3f);
  // A quaternion and its negative are the same rotation, but blending towards -b directly would
  // take the long way round. The result must match the blend towards b.
  EXPECT_NEAR(math::Angle(math::Nlerp(a, -b, 0.5f), mid), 0.f, 1e-2f) << "takes the shorter arc";
  EXPECT_NEAR(math::Angle(math::Nlerp(a, b, 2.f), b), 0.f, 1e-2f) << "t is clamped";
}

TEST(Math, AnimationCurveDefaultsAndHermiteTangents) {
  AnimationCurve ease;
  EXPECT_EQ(ease.Evaluate(0.f), 0.f);
  EXPECT_EQ(ease.Evaluate(1.f), 1.f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // Flat tangents at both ends give 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, where a
  // straight line would give 0.25.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f) << "flat tangents ease in";
  // Outside its keys the curve holds the value of the nearest end.
  EXPECT_EQ(ease.Evaluate(-1.f), 0.f);
  EXPECT_EQ(ease.Evaluate(2.f), 1.f);

  // The arguments are start time, start value, end time and end value, so this line rises by 2 for
  // each unit of time.
  AnimationCurve line = AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f);
  EXPECT_NEAR(line.Evaluate(0.5f), 1.f, 1e-6f);
  EXPECT_NEAR(line.Evaluate(1.5f), 3.f, 1e-6f);
  EXPECT_EQ(line.Evaluate(std::nanf("")), 0.f) << "NaN reads as the first key";
}

TEST(Math, CurveKeysReadFromDataInAnyOrderEvaluateInTimeOrder) {
  // Read needs a context for resolving references. A curve holds none, so this one answers null to
  // any request.
  struct NoRefs final : ReadContext {
    void ResolveReference(const Json&, const ClassDescription&, std::function<void(Reflected*)> assign) override {
      assign(nullptr);
    }
  } refs;
  AnimationCurve authored;
  FieldTypeOf<AnimationCurve>().Read(&authored,
                                     Json::parse(R"({"keys": [{"time": 0, "value": 0}, {"time": 2, "value": 2},
                                                              {"time": 1, "value": 1}]})"),
                                     refs);
  const AnimationCurve built({{0, 0}, {2, 2}, {1, 1}});
  for (float t : {0.5f, 1.f, 1.5f}) EXPECT_FLOAT_EQ(authored.Evaluate(t), built.Evaluate(t)) << t;
  // The loop above only shows that the two curves agree. This checks the value itself: the key
  // listed last, at time 1, must be hit in the middle.
  EXPECT_FLOAT_EQ(authored.Evaluate(1.f), 1.f);
}

TEST(Math, ScreenPointToRayThroughCentreCornersAndATurnedCamera) {
  const glm::vec2 viewport(1920.f, 1080.f);
  // glm takes w first, so this is the rotation that changes nothing, looking along +Z.
  const glm::quat facingZ(1.f, 0.f, 0.f, 0.f);
  const Ray centre = math::ScreenPointToRay({1.f, 2.f, 3.f}, facingZ, 60.f, viewport, viewport * 0.5f);
  EXPECT_EQ(centre.origin, glm::vec3(1.f, 2.f, 3.f));
  EXPECT_NEAR(centre.direction.z, 1.f, 1e-6f);

  // The top-right corner lies up and to the right, at half the vertical field of view upwards.
  const Ray corner = math::ScreenPointToRay({}, facingZ, 60.f, viewport, {1920.f, 0.f});
  EXPECT_GT(corner.direction.x, 0.f);
  // Measured in the plane of y and z, which leaves the sideways part and so the aspect ratio out.
  // Half of the 60 degree field of view is 30. Screen y is 0 at the top.
  const float upAngle = glm::degrees(std::atan2(corner.direction.y, corner.direction.z));
  EXPECT_NEAR(upAngle, 30.f, 1e-3f);

  // A camera turned 90 degrees about Y looks along +X.
  const Ray turned = math::ScreenPointToRay({}, math::EulerToQuat({0.f, 90.f, 0.f}), 60.f, viewport, viewport * 0.5f);
  EXPECT_NEAR(turned.direction.x, 1.f, 1e-5f);
}

TEST(Runtime, TwoRuntimesStepSideBySideWithoutSharingState) {
  // Both start from seed 1, so the last check finds equal next numbers unless one runtime's draws
  // disturb the other's.
  Runtime left("left", 1), right("right", 1);
  struct Ticker : Behaviour {
    SH_CLASS_INLINE(Ticker, Behaviour)
    int ticks = 0;
    void Update() override {
      ++ticks;
      seenRuntime = Runtime::Current();
    }
    Runtime* seenRuntime = nullptr;
  };
  Ticker& l = left.ActiveScene().CreateGameObject("t").AddComponent<Ticker>();
  Ticker& r = right.ActiveScene().CreateGameObject("t").AddComponent<Ticker>();
  left.Global<std::vector<int>>().push_back(1);
  for (int i = 0; i < 5; ++i) {
    left.Frame(0.1f);
    // The right runtime steps at i = 0, 2 and 4 only, which gives its 3 ticks and 0.3 s against 5
    // ticks and 0.5 s on the left.
    if (i % 2 == 0) right.Frame(0.1f);
  }
  EXPECT_EQ(l.ticks, 5);  // Start and the first Update share a frame
  EXPECT_EQ(r.ticks, 3);
  EXPECT_EQ(l.seenRuntime, &left);
  EXPECT_EQ(r.seenRuntime, &right);
  // The current runtime is set while a runtime steps, as the tickers saw, and is null again
  // outside a frame.
  EXPECT_EQ(Runtime::Current(), nullptr);
  EXPECT_TRUE(right.Global<std::vector<int>>().empty());
  EXPECT_NEAR(left.Time().Time(), 0.5, 1e-6);
  EXPECT_NEAR(right.Time().Time(), 0.3, 1e-6);
  EXPECT_EQ(left.Random().NextUInt(), right.Random().NextUInt());
}

TEST(Runtime, GlobalsLiveAfterTheSceneAndGoInReverseOrder) {
  // Static because the local classes below can't use an ordinary local variable of the test.
  static std::vector<std::string>* order = nullptr;
  std::vector<std::string> seen;
  order = &seen;
  struct First {
    ~First() { order->push_back("first"); }
  };
  struct Second {
    ~Second() { order->push_back("second"); }
  };
  struct Tail : Behaviour {
    SH_CLASS_INLINE(Tail, Behaviour)
    void OnDestroy() override { order->push_back(GetRuntime().HasGlobal<First>() ? "scene(globals alive)" : "scene"); }
  };
  {
    Runtime runtime;
    runtime.Global<First>();
    runtime.Global<Second>();
    runtime.ActiveScene().CreateGameObject("tail").AddComponent<Tail>();
  }
  // The scene goes first, while globals can still be used from OnDestroy. The globals then go in
  // the reverse of the order in which they were first asked for.
  EXPECT_EQ(seen, (std::vector<std::string>{"scene(globals alive)", "second", "first"}));
  order = nullptr;
}

TEST(Log, FormatsSubscribesAndQueuesOtherThreads) {
  Log log;
  LogCapture capture(log);
  log.Info("{0} found {1} at {2}", "Mike", 3, glm::vec3(1, 2, 3));
  log.Warning("flag {0}", true);
  EXPECT_EQ(capture.Messages().at(0).text, "Mike found 3 at (1.00, 2.00, 3.00)");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "flag True"));
  // Argument 1 does not exist and stays as written, and doubled braces become single ones. The
  // long number is 2 to the power 64: an index that wrapped round would become 0 and wrongly print
  // "a".
  EXPECT_EQ(Format("{0} {1} {{0}} {18446744073709551616} {x}", "a"), "a {1} {0} {18446744073709551616} {x}")
      << "unknown or impossible placeholders stay as written";
  std::thread worker([&] { log.Error("from a worker"); });
  // Joining first means the message has certainly been logged by now, so its absence below comes
  // from queueing and not from a slow thread.
  worker.join();
  EXPECT_FALSE(capture.Contains("from a worker")) << "other threads wait for the frame thread";
  log.DeliverQueued();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "from a worker"));
}

}  // namespace
}  // namespace sh
