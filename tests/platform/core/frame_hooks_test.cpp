// The frame hooks run only on behaviours whose classes use them, in the order the behaviours were
// added, through changes made in the middle of a frame; lookups by type follow creation order as
// components come and go.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/runtime.h"

namespace sh {
namespace {

// FrameHooksTest sets the fixed step to this same length, so each frame in these tests brings one
// FixedUpdate for every behaviour that has the hook.
constexpr float kFrame = 1.f / 60.f;

// Kept as a runtime global, so it survives ReplaceScene and any behaviour can write to it through
// its own runtime, without a pointer to the test.
struct Journal {
  std::vector<std::string> lines;
};

// Adds one line such as "a.Update". The caller passes the hook's name, so the order of the lines
// is the order in which the hooks really ran, across all behaviours.
void Note(const Behaviour& b, const char* hook) { b.GetRuntime().Global<Journal>().lines.push_back(b.Name() + "." + hook); }

// Uses Update only; what it does there is up to the test.
class Walker : public Behaviour {
  SH_CLASS_INLINE(Walker, Behaviour)
  std::function<void()> onUpdate;

 protected:
  // The note is written before the action, so the journal shows the call even when the action
  // throws.
  void Update() override {
    Note(*this, "Update");
    // The action is moved out and the member emptied before it runs, so it acts in one frame only.
    // An action that throws is therefore gone by the next frame, which the exception test relies
    // on.
    if (auto act = std::exchange(onUpdate, nullptr)) act();
  }
};

// Uses no frame hook at all.
class Idle : public Behaviour {
  SH_CLASS_INLINE(Idle, Behaviour)

 protected:
  void Start() override { Note(*this, "Start"); }
};

// Uses LateUpdate and FixedUpdate only.
class Late : public Behaviour {
  SH_CLASS_INLINE(Late, Behaviour)

 protected:
  void FixedUpdate() override { Note(*this, "FixedUpdate"); }
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

// Has no override of its own: it runs the Update it inherits.
class Heir : public Walker {
  SH_CLASS_INLINE(Heir, Walker)
};

class FrameHooksTest : public ::testing::Test {
 public:  // the cases' actions reach the scene through the fixture
  Runtime runtime{"hooks"};
  FrameHooksTest() { runtime.Time().SetFixedDeltaTime(kFrame); }
  Scene& scene() { return runtime.ActiveScene(); }
  std::vector<std::string>& journal() { return runtime.Global<Journal>().lines; }
  template <typename T>
  T& Make(const std::string& name, Transform* parent = nullptr) {
    return scene().CreateGameObject(name, parent).AddComponent<T>();
  }
  // Returns a copy of the lines of this one frame, so clearing the journal for the next frame
  // leaves earlier results as they were.
  std::vector<std::string> Frame() {
    journal().clear();
    runtime.Frame(kFrame);
    return journal();
  }
};

TEST_F(FrameHooksTest, EachHookRunsInAddingOrderOnlyOnTheBehavioursThatUseItAcrossASceneChange) {
  Make<Walker>("a");
  Make<Idle>("b");
  Make<Late>("c");
  Make<Heir>("d");
  GameObject& e = scene().CreateGameObject("e");
  e.AddComponent<Late>();
  e.AddComponent<Walker>();
  const std::vector<std::string> steady{"c.FixedUpdate", "e.FixedUpdate", "a.Update", "d.Update",
                                        "e.Update",      "c.LateUpdate",  "e.LateUpdate"};
  // Idle is the only class here that notes its Start, so b appears once, ahead of every other hook
  // of the first frame, and never again.
  std::vector<std::string> first{"b.Start"};
  first.insert(first.end(), steady.begin(), steady.end());
  EXPECT_EQ(Frame(), first);
  EXPECT_EQ(Frame(), steady);
  EXPECT_EQ(Frame(), steady) << "the same after the behaviours that use nothing have dropped out";

  // The loop walks a copy of the root list, so it stays valid even if marking an object changes
  // the scene's own list.
  for (Transform* root : std::vector<Transform*>(scene().Roots())) scene().DontDestroyOnLoad(root->GetGameObject());
  runtime.ReplaceScene("Next");
  Make<Walker>("f");
  std::vector<std::string> moved = steady;
  // Places 0 to 4 of the steady list are two FixedUpdates and three Updates. Place 5 is thus the
  // end of the Update group: f, added last, runs after e and before c.LateUpdate.
  moved.insert(moved.begin() + 5, "f.Update");
  Frame();  // f starts
  EXPECT_EQ(Frame(), moved);
}

TEST_F(FrameHooksTest, ChangesInTheMiddleOfAnUpdateApplyAtOnceToTheBehavioursLaterInTheList) {
  struct Case {
    const char* what;
    // Acts from a's Update on the later behaviour b (a child of `holder`).
    std::function<void(FrameHooksTest&, GameObject& holder, Walker& b)> act;
    // What the journal holds for the very frame in which a acts. A b that is disabled or gone at
    // once is missing here already, while one only marked for destruction still gets this last
    // Update.
    std::vector<std::string> frameOfTheChange;
    // What the journal holds one frame later. The added n first shows up here, at the end: a
    // behaviour made during an Update waits for the next frame.
    std::vector<std::string> nextFrame;
    // Undoes the change between frames, where there is a way back.
    std::function<void(GameObject& holder, Walker& b)> undo;
  };
  const std::vector<Case> cases{
      {"b disabled", [](FrameHooksTest&, GameObject&, Walker& b) { b.SetEnabled(false); }, {"a.Update"}, {"a.Update"},
       [](GameObject&, Walker& b) { b.SetEnabled(true); }},
      {"b's parent deactivated", [](FrameHooksTest&, GameObject& holder, Walker&) { holder.SetActive(false); },
       {"a.Update"}, {"a.Update"}, [](GameObject& holder, Walker&) { holder.SetActive(true); }},
      {"b destroyed at once",
       [](FrameHooksTest& t, GameObject&, Walker& b) { t.scene().DestroyImmediate(b.GetGameObject()); }, {"a.Update"},
       {"a.Update"}, nullptr},
      {"b destroyed at the frame's end", [](FrameHooksTest& t, GameObject&, Walker& b) { t.scene().Destroy(b); },
       {"a.Update", "b.Update"}, {"a.Update"}, nullptr},
      {"n added", [](FrameHooksTest& t, GameObject&, Walker&) { t.Make<Walker>("n"); }, {"a.Update", "b.Update"},
       {"a.Update", "b.Update", "n.Update"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new scene, which drops the a, b and n of the case before it.
    runtime.ReplaceScene(c.what);
    Walker& a = Make<Walker>("a");
    GameObject& holder = scene().CreateGameObject("holder");
    Walker& b = Make<Walker>("b", &holder.GetTransform());
    // One plain frame first, so that both walkers have started and the change meets them in their
    // steady state.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update"}));
    // The references captured here stay valid because the action is used up by the next Frame(),
    // inside this pass of the loop.
    a.onUpdate = [this, &c, &holder, &b] { c.act(*this, holder, b); };
    EXPECT_EQ(Frame(), c.frameOfTheChange);
    EXPECT_EQ(Frame(), c.nextFrame);
    // The cases that destroy b leave this null, since calling it with the dead b would touch a
    // destroyed object. Where it exists, b must return to its old place after a.
    if (c.undo) {
      c.undo(holder, b);
      EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update"})) << "back in its place";
    }
  }
}

TEST_F(FrameHooksTest, AnExceptionInAHookLeavesTheBehaviourInItsList) {
  LogCapture capture(runtime.Log());
  Walker& a = Make<Walker>("a");
  Make<Walker>("b");
  Frame();
  // This replaces no hook, only the action inside a's Update, so "a.Update" is noted first and the
  // exception then leaves the hook itself.
  a.onUpdate = [] { throw std::runtime_error("stumbled"); };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update"}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Exception in Walker.Update of 'a': stumbled"));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update"}));
}

// Something a component may be besides a component.
class Lit {
 public:
  virtual ~Lit() = default;
};

class Lamp : public Component, public Lit {
  // The macro names Component alone and says nothing of Lit, yet the lookup by Lit must still find
  // the lamp.
  SH_CLASS_INLINE(Lamp, Component)
};

TEST_F(FrameHooksTest, LookupsByTypeFollowCreationOrderAsComponentsComeAndGo) {
  GameObject& one = scene().CreateGameObject("one");
  GameObject& two = scene().CreateGameObject("two");
  GameObject& three = scene().CreateGameObject("three");
  one.AddComponent<Lamp>();
  three.AddComponent<Lamp>();
  auto names = [this](bool includeInactive) {
    std::string found;
    for (Lamp* lamp : scene().FindObjectsOfType<Lamp>(includeInactive)) found += lamp->Name() + " ";
    return found;
  };
  EXPECT_EQ(names(false), "one three ");
  Lamp& late = two.AddComponent<Lamp>();
  // Made last of the four, but listed second: objects come in creation order, and within one
  // object its components do.
  Lamp& second = one.AddComponent<Lamp>();
  EXPECT_EQ(names(false), "one one two three ") << "an older object's new component goes in its object's place";
  // Both lamps of the first object read "one" in the string, so only the address tells which of
  // them comes second.
  EXPECT_EQ(scene().FindObjectsOfType<Lamp>()[1], &second);
  EXPECT_EQ(scene().FindObjectsOfType<Lit>().size(), 4u) << "by a type the component also is";

  two.SetActive(false);
  EXPECT_EQ(names(false), "one one three ");
  EXPECT_EQ(names(true), "one one two three ");
  // The two destroys remove three lamps between them, one from the inactive object and two with
  // the first object, which leaves "three" alone after the frame.
  scene().Destroy(late);
  scene().Destroy(one);
  EXPECT_EQ(names(true), "one one two three ") << "until the frame ends";
  runtime.Frame(kFrame);
  EXPECT_EQ(names(true), "three ");
  EXPECT_EQ(scene().FindObjectOfType<Lit>(), static_cast<Lit*>(three.GetComponent<Lamp>()));

  GameObject& copy = scene().Instantiate(three);
  copy.SetName("copy");
  EXPECT_EQ(names(false), "three copy ");
  scene().DontDestroyOnLoad(copy);
  Scene& next = runtime.ReplaceScene("Next");
  next.CreateGameObject("four").AddComponent<Lamp>();
  EXPECT_EQ(names(false), "copy four ") << "what moved with the scene change, then the new scene's";
  // The moved copy and the new object have one Transform each. The original "three" was not marked
  // to be kept, so it went with the old scene.
  EXPECT_EQ(next.FindObjectsOfType<Transform>().size(), 2u);
}

}  // namespace
}  // namespace sh
