// Behaviour hooks, destruction, lookups, instantiation and scene changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace sh {
namespace {

// Far below the fixture's fixed step of 100 s, so frames of this length run no FixedUpdate.
constexpr float kFrame = 1.f / 60.f;

// Every probe of a runtime writes "name.Hook" here.
struct HookJournal {
  std::vector<std::string> lines;
  void Clear() { lines.clear(); }
};

// Notes each of its hooks, so a test can compare whole sequences. Its described fields cover a
// number, a text, references to an object and a component, and a list of references, each of which
// Instantiate has to copy.
class Probe : public Behaviour {
  SH_CLASS(Probe, Behaviour)

 public:
  int counter = 0;
  std::string label;
  // A Ref reads as null once its target is destroyed, so holding one doesn't leave a dangling
  // pointer.
  Ref<GameObject> partner;
  Ref<Probe> other;
  std::vector<Ref<Transform>> marks;
  // This switch and the next steer a single probe within a test. They are not described below, so
  // they are not among its authored fields.
  bool destroySelfInUpdate = false;
  bool throwInUpdate = false;

 protected:
  void Note(const char* hook) { GetRuntime().Global<HookJournal>().lines.push_back(Name() + "." + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  // The note comes first, so an Update that throws still shows in the journal. Destroy only marks
  // the object until the frame ends, so this method goes on running on a live object.
  void Update() override {
    Note("Update");
    if (throwInUpdate) throw std::runtime_error("boom");
    if (destroySelfInUpdate) GetScene().Destroy(GetGameObject());
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnTransformParentChanged() override { Note("OnTransformParentChanged"); }
};

SH_DESCRIBE(Probe) {
  d.Field("counter", &Probe::counter)
      .Field("label", &Probe::label)
      .Field("partner", &Probe::partner)
      .Field("other", &Probe::other)
      .Field("marks", &Probe::marks);
}

// A component without hooks or fields, for tests that only need a type to search for and no
// journal lines.
class Marker : public Component {
  SH_CLASS(Marker, Component)
};
SH_DESCRIBE(Marker) {}

class LifecycleTest : public ::testing::Test {
 protected:
  Runtime runtime{"test"};
  // Fixed steps only where a test asks for them.
  LifecycleTest() { runtime.Time().SetFixedDeltaTime(100.f); }
  Scene& scene() { return runtime.ActiveScene(); }
  std::vector<std::string>& journal() { return runtime.Global<HookJournal>().lines; }
  Probe& MakeProbe(const std::string& name, Transform* parent = nullptr) {
    return scene().CreateGameObject(name, parent).AddComponent<Probe>();
  }
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAcrossTheLifetime) {
  runtime.Time().SetFixedDeltaTime(0.02f);
  Probe& p = MakeProbe("a");
  // Both hooks run inside AddComponent, before any frame. Start waits for the first frame.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  journal().clear();

  // Start must come before the first FixedUpdate as well as before Update, so it can prepare what
  // either of them uses.
  runtime.Frame(0.02f);  // one fixed step is due
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  journal().clear();

  // The step before used up its whole 0.02 s, so only 0.005 s has gathered. The last frame below
  // brings that to 0.01 s, still too little for a step.
  runtime.Frame(0.005f);  // no fixed step this time
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
  journal().clear();

  scene().Destroy(p.GetGameObject());
  EXPECT_TRUE(journal().empty()) << "destroy waits for the end of the frame";
  // The object marked for destruction still takes part in this whole frame. Its end comes after
  // LateUpdate.
  runtime.Frame(0.005f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndDisabledBehaviourSkipsUpdate) {
  GameObject& g = scene().CreateGameObject("sleeper");
  // This has to come before AddComponent: on an active object, Awake would run as soon as the
  // probe is added.
  g.SetActive(false);
  Probe& p = g.AddComponent<Probe>();
  EXPECT_TRUE(journal().empty());
  runtime.Frame(kFrame);
  EXPECT_TRUE(journal().empty());

  g.SetActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
  journal().clear();

  // Disabled before its first frame as an active object, so Start is still owed. It runs in the
  // first frame after the probe is enabled again, and Awake is not repeated.
  p.SetEnabled(false);
  EXPECT_EQ(journal(), (std::vector<std::string>{"sleeper.OnDisable"}));
  journal().clear();
  runtime.Frame(kFrame);
  EXPECT_TRUE(journal().empty()) << "no Start or Update while disabled";

  p.SetEnabled(true);
  runtime.Frame(kFrame);
  EXPECT_EQ(journal(), (std::vector<std::string>{"sleeper.OnEnable", "sleeper.Start", "sleeper.Update",
                                                 "sleeper.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtree) {
  Probe& parent = MakeProbe("parent");
  MakeProbe("child", &parent.GetTransform());
  journal().clear();
  parent.GetGameObject().SetActive(false);
  // Hooks go from the parent down. The child is disabled although only its parent was changed.
  EXPECT_EQ(journal(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  EXPECT_FALSE(scene().Find("child"));
  // The child's own flag stays true: it is inactive only through its parent.
  EXPECT_TRUE(parent.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
}

TEST_F(LifecycleTest, DeferredDestroyStillFoundUntilFrameEndsThenRefsReadNull) {
  Probe& victim = MakeProbe("victim");
  Ref<Probe> ref(&victim);
  Ref<GameObject> objectRef(&victim.GetGameObject());
  // Lets the victim start and update once before it is told to destroy itself.
  runtime.Frame(kFrame);
  ASSERT_TRUE(ref);
  victim.destroySelfInUpdate = true;

  class Watcher : public Behaviour {
    SH_CLASS_INLINE(Watcher, Behaviour)
    bool sawVictimInLateUpdate = false;

   protected:
    // LateUpdate runs after all Updates of the frame, so it comes after the victim's request but
    // before the destruction takes place.
    void LateUpdate() override { sawVictimInLateUpdate = GetScene().FindObjectOfType<Probe>() != nullptr; }
  };
  Watcher& watcher = scene().CreateGameObject("watcher").AddComponent<Watcher>();
  runtime.Frame(kFrame);  // watcher starts; victim's Update destroys itself
  EXPECT_TRUE(watcher.sawVictimInLateUpdate);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(scene().FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(scene().Find("victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksNowAndTakesChildren) {
  Probe& parent = MakeProbe("parent");
  Probe& child = MakeProbe("child", &parent.GetTransform());
  Ref<Probe> childRef(&child);
  journal().clear();
  scene().DestroyImmediate(parent.GetGameObject());
  // Each object runs both of its hooks before the next object's begin, parent first.
  EXPECT_EQ(journal(), (std::vector<std::string>{"parent.OnDisable", "parent.OnDestroy", "child.OnDisable",
                                                 "child.OnDestroy"}));
  // The reference reads null at once, even though the memory is only freed at the end of the next
  // frame.
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(scene().Roots().empty());
  runtime.Frame(kFrame);  // frees them
  EXPECT_TRUE(scene().AllObjects().empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  Probe& p = MakeProbe("later");
  Ref<Probe> ref(&p);
  scene().Destroy(p.GetGameObject(), 0.5f);
  // At 0.4 s the delay of 0.5 s has not passed. The six frames below bring the total to 0.52 s.
  runtime.Run(20, 0.02f);  // 0.4 s
  EXPECT_TRUE(ref);
  runtime.Run(6, 0.02f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RemovingAComponentKeepsTheObject) {
  GameObject& g = scene().CreateGameObject("g");
  Probe& p = g.AddComponent<Probe>();
  g.AddComponent<Marker>();
  scene().Destroy(p);
  EXPECT_EQ(g.GetComponent<Probe>(), &p) << "still there until the frame ends";
  runtime.Frame(kFrame);
  EXPECT_EQ(g.GetComponent<Probe>(), nullptr);
  EXPECT_NE(g.GetComponent<Marker>(), nullptr);
  // The two that remain are the Marker and the Transform that every object has.
  EXPECT_EQ(g.ComponentCount(), 2u);
}

TEST_F(LifecycleTest, LookupsFollowCreationOrderAndSkipInactiveUnlessAsked) {
  std::vector<std::string> names = {"one", "two", "three"};
  for (const auto& n : names) {
    GameObject& g = scene().CreateGameObject(n);
    g.SetTag("Player");
    g.AddComponent<Marker>();
  }
  // Switched off after all three exist, so "two" keeps its place in the creation order when
  // inactive objects are asked for.
  scene().Find("two")->SetActive(false);

  std::vector<std::string> found;
  for (Marker* m : scene().FindObjectsOfType<Marker>()) found.push_back(m->Name());
  EXPECT_EQ(found, (std::vector<std::string>{"one", "three"}));
  found.clear();
  for (Marker* m : scene().FindObjectsOfType<Marker>(true)) found.push_back(m->Name());
  EXPECT_EQ(found, names);
  EXPECT_EQ(scene().FindGameObjectsWithTag("Player").size(), 2u);
  EXPECT_EQ(scene().FindGameObjectsWithTag("Player", true).size(), 3u);
  EXPECT_EQ(scene().FindWithTag("Player")->Name(), "one");
  EXPECT_EQ(scene().FindWithTag("Ghost"), nullptr);
}

TEST_F(LifecycleTest, ComponentSearchesThroughTheHierarchy) {
  GameObject& root = scene().CreateGameObject("root");
  GameObject& mid = scene().CreateGameObject("mid", &root.GetTransform());
  GameObject& leaf = scene().CreateGameObject("leaf", &mid.GetTransform());
  // The leaf's marker is made before the root's, so the searches below can't pass by taking
  // whichever component was created first.
  Marker& leafMarker = leaf.AddComponent<Marker>();
  Marker& rootMarker = root.AddComponent<Marker>();

  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &rootMarker) << "the object itself comes first";
  // mid has no marker of its own, so the search goes down to the leaf. The upward search from mid
  // finds the root's instead.
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(), &leafMarker);
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &leafMarker);
  EXPECT_EQ(mid.GetComponentInParent<Marker>(), &rootMarker);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);

  // The leaf becomes inactive along with mid, so searches see its marker only when inactive
  // objects are included. The root's own marker still counts.
  mid.SetActive(false);
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(true), &leafMarker);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(LifecycleTest, InstantiateCopiesAuthoredFieldsAndRemapsReferencesInsideTheTree) {
  GameObject& outsider = scene().CreateGameObject("outsider");
  Probe& root = MakeProbe("enemy");
  Probe& arm = MakeProbe("arm", &root.GetTransform());
  root.GetTransform().SetLocalPosition({1.f, 2.f, 3.f});
  arm.GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
  root.counter = 7;
  root.label = "grim";
  root.partner = &outsider;  // outside the tree: kept
  root.other = &arm;         // inside: remapped
  // References inside a list are remapped one by one and keep their order, including the one that
  // points to the root of the tree.
  root.marks = {&arm.GetTransform(), &root.GetTransform()};
  arm.GetGameObject().SetTag("Arm");
  // The arm's enabled state is copied too, which is why its copy gets Awake but no OnEnable.
  arm.SetEnabled(false);
  journal().clear();

  GameObject& copy = scene().Instantiate(root.GetGameObject());
  Probe& copyRoot = *copy.GetComponent<Probe>();
  // Reached through the copy's own child, so the checks compare against the copied arm and not the
  // original.
  Probe& copyArm = *copy.GetTransform().GetChild(0)->GetComponent<Probe>();
  EXPECT_EQ(copy.Name(), "enemy");
  EXPECT_EQ(copyRoot.counter, 7);
  EXPECT_EQ(copyRoot.label, "grim");
  EXPECT_EQ(copyRoot.partner.Get(), &outsider);
  EXPECT_EQ(copyRoot.other.Get(), &copyArm);
  ASSERT_EQ(copyRoot.marks.size(), 2u);
  EXPECT_EQ(copyRoot.marks[0].Get(), &copyArm.GetTransform());
  EXPECT_EQ(copyRoot.marks[1].Get(), &copy.GetTransform());
  EXPECT_EQ(copyArm.GetGameObject().Tag(), "Arm");
  EXPECT_FALSE(copyArm.Enabled());
  EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1.f, 2.f, 3.f));
  // The arm's local (0, 1, 0) is added to the root's (1, 2, 3). The copies keep local positions,
  // and the world position follows from the new parent.
  EXPECT_EQ(copyArm.GetTransform().Position(), glm::vec3(1.f, 3.f, 3.f));
  // Hooks run once the whole copy exists; the disabled arm awakes but is not enabled.
  EXPECT_EQ(journal(), (std::vector<std::string>{"enemy.Awake", "enemy.OnEnable", "arm.Awake"}));

  // The copies are independent of the original.
  copyRoot.counter = 1;
  EXPECT_EQ(root.counter, 7);

  // This form sets position, rotation and parent in place of the original's. A turn of 90 degrees
  // about Y takes forward from +Z to +X.
  GameObject& placed = scene().Instantiate(root.GetGameObject(), {5.f, 0.f, 0.f}, math::EulerToQuat({0.f, 90.f, 0.f}),
                                           &outsider.GetTransform());
  EXPECT_EQ(placed.GetTransform().Parent(), &outsider.GetTransform());
  EXPECT_NEAR(placed.GetTransform().Position().x, 5.f, 1e-5f);
  EXPECT_NEAR(placed.GetTransform().Forward().x, 1.f, 1e-5f);
}

TEST_F(LifecycleTest, InstantiatingUnderTheOriginalCopiesItAsItWas) {
  Probe& root = MakeProbe("tree");
  Probe& branch = MakeProbe("branch", &root.GetTransform());
  MakeProbe("leaf", &branch.GetTransform());
  // The new parent lies inside the tree being copied. If the copy were attached before the
  // children were walked, it would find itself among them and be copied again.
  GameObject& copy = scene().Instantiate(root.GetGameObject(), &branch.GetTransform());
  EXPECT_EQ(copy.GetTransform().Parent(), &branch.GetTransform());
  EXPECT_EQ(copy.GetComponentsInChildren<Probe>().size(), 3u) << "tree, branch and leaf, once each";
  // Three originals and three copies, since the copy now hangs below the original's branch.
  EXPECT_EQ(root.GetComponentsInChildren<Probe>().size(), 6u);
  EXPECT_EQ(copy.GetTransform().Find("branch/leaf")->Name(), "leaf");
  // Copies are made depth first, like a loaded file.
  MakeProbe("twig", &branch.GetTransform());
  GameObject& second = scene().Instantiate(root.GetGameObject());
  std::vector<std::string> order;
  // The lookup follows creation order, so keeping only those under the second copy shows the order
  // in which its parts were made. The copy itself counts as its own child here.
  for (Probe* p : scene().FindObjectsOfType<Probe>())
    if (p->GetTransform().IsChildOf(second.GetTransform())) order.push_back(p->Name());
  // The branch has three children by now: the leaf, the first copy and the twig. The first copy is
  // finished, down to its own leaf, before the twig is made.
  EXPECT_EQ(order, (std::vector<std::string>{"tree", "branch", "leaf", "tree", "branch", "leaf", "twig"}));
}

TEST_F(LifecycleTest, TemplateSceneRunsNoHooksAndItsCopiesAwakeInTheLiveScene) {
  // Destroyed at the end of the test, before the runtime it refers to, which belongs to the
  // fixture.
  Scene templates(runtime, "templates", SceneKind::Templates);
  GameObject& prefab = templates.CreateGameObject("lamp");
  Probe& templateProbe = prefab.AddComponent<Probe>();
  templateProbe.counter = 3;
  runtime.Frame(kFrame);
  EXPECT_TRUE(journal().empty());

  // Passing a component copies its whole object and returns the matching component of the copy.
  // The copy belongs to the scene that was asked, not to the scene of the original.
  Probe& live = scene().Instantiate(templateProbe);
  EXPECT_EQ(live.counter, 3);
  EXPECT_EQ(&live.GetScene(), &scene());
  EXPECT_EQ(journal(), (std::vector<std::string>{"lamp.Awake", "lamp.OnEnable"}));
}

TEST_F(LifecycleTest, SceneChangeKeepsDontDestroyOnLoadObjectsAndDropsTheRest) {
  Probe& keeper = MakeProbe("keeper");
  MakeProbe("keeperChild", &keeper.GetTransform());
  Probe& dropped = MakeProbe("dropped");
  // Only the parent is marked. Its child moves along as part of the tree.
  scene().DontDestroyOnLoad(keeper.GetGameObject());
  Ref<Probe> keeperRef(&keeper);
  Ref<Probe> droppedRef(&dropped);
  runtime.Frame(kFrame);
  journal().clear();

  Scene& next = runtime.ReplaceScene("Next", 2);
  // The objects that move on get no hooks from the scene change. Only what is left behind is
  // disabled and destroyed.
  EXPECT_EQ(journal(), (std::vector<std::string>{"dropped.OnDisable", "dropped.OnDestroy"}));
  EXPECT_EQ(next.Name(), "Next");
  EXPECT_EQ(next.BuildIndex(), 2);
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(droppedRef);
  EXPECT_EQ(next.Find("keeper/keeperChild")->Name(), "keeperChild");
  EXPECT_EQ(&keeper.GetScene(), &next);
  journal().clear();
  runtime.Frame(kFrame);
  // Neither Awake nor Start appears again: the kept behaviours carry on where they were, in the
  // same order.
  EXPECT_EQ(journal(), (std::vector<std::string>{"keeper.Update", "keeperChild.Update", "keeper.LateUpdate",
                                                 "keeperChild.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneChangeFromInsideUpdateIsSafe) {
  class Loader : public Behaviour {
    SH_CLASS_INLINE(Loader, Behaviour)

   protected:
    // This drops the loader's own scene while its Update is still running, along with the probes
    // on either side of it, so both the running object and the loop over the list have to survive
    // the change.
    void Update() override { GetRuntime().ReplaceScene("Elsewhere"); }
  };
  MakeProbe("before");
  scene().CreateGameObject("loader").AddComponent<Loader>();
  MakeProbe("after");
  runtime.Frame(kFrame);
  runtime.Frame(kFrame);  // the loader replaces the scene in the middle of the Update loop
  EXPECT_EQ(runtime.ActiveScene().Name(), "Elsewhere");
  EXPECT_TRUE(runtime.ActiveScene().AllObjects().empty());
  runtime.Frame(kFrame);
}

TEST_F(LifecycleTest, SceneChangeFromAnAwakeOutsideAFrameIsSafe) {
  // A boot scene's bootstrap moves on to the menu from its Awake, while the boot scene loads.
  class Bootstrap : public Behaviour {
    SH_CLASS_INLINE(Bootstrap, Behaviour)

   protected:
    // The new object is made in the scene that ReplaceScene returns. The boot scene it came from
    // is already on its way out.
    void Awake() override { GetRuntime().ReplaceScene("Menu").CreateGameObject("MenuRoot"); }
  };
  Scene& boot = runtime.ReplaceScene("Boot");
  {
    // Holds back the Awake calls until the block ends, as when a scene is loaded from a file. By
    // then both objects exist.
    Scene::LoadingScope loading(boot);
    boot.CreateGameObject("bootstrap").AddComponent<Bootstrap>();
    // The active scene is still the boot scene here, because the bootstrap has not awoken yet. The
    // probe is gone before its own turn comes, which the end of loading has to allow for.
    MakeProbe("later");  // in the boot scene, awoken after the bootstrap
  }
  EXPECT_EQ(runtime.ActiveScene().Name(), "Menu");
  EXPECT_NE(runtime.ActiveScene().Find("MenuRoot"), nullptr);
  runtime.Frame(kFrame);
}

TEST_F(LifecycleTest, PendingDestroysTravelWithDontDestroyOnLoadObjects) {
  GameObject& keeper = scene().CreateGameObject("keeper");
  GameObject& child = scene().CreateGameObject("child", &keeper.GetTransform());
  GameObject& timed = scene().CreateGameObject("timed", &keeper.GetTransform());
  scene().DontDestroyOnLoad(keeper);
  Ref<GameObject> childRef(&child), timedRef(&timed), keeperRef(&keeper);
  // Both requests are still waiting when the scene changes, one for the end of the frame and one
  // for its time. Neither may be lost with the old scene.
  scene().Destroy(child);
  scene().Destroy(timed, 0.1f);
  runtime.ReplaceScene("Next");
  runtime.Frame(kFrame);
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(childRef) << "the destroy asked before the scene change still happens";
  // Ten frames add 0.2 s to the one already run, well past the 0.1 s delay.
  runtime.Run(10, 0.02f);
  EXPECT_FALSE(timedRef);
}

TEST_F(LifecycleTest, AnObjectBeingDestroyedCannotMoveOrStartRoutines) {
  class Clinger : public Behaviour {
    SH_CLASS_INLINE(Clinger, Behaviour)
    RoutineHandle late;

   protected:
    // Runs while the item is being destroyed with its parent. Each of the three calls is refused
    // or redirected and leaves the rest of the destruction undisturbed.
    void OnDestroy() override {
      GetTransform().SetParent(nullptr);  // tries to escape its parent's destruction
      // The object is made even though its parent is dying, but at the root, so it isn't lost with
      // that parent.
      GetScene().CreateGameObject("orphan", &GetTransform());
      late = StartRoutine(Forever());
    }
    Routine Forever() {
      // The routine has no end of its own, so had it been started it would still be waiting when
      // the item is freed.
      for (;;) co_await NextFrame();
    }
  };
  LogCapture capture(runtime.Log());
  GameObject& player = scene().CreateGameObject("Player");
  Clinger& item = scene().CreateGameObject("Item", &player.GetTransform()).AddComponent<Clinger>();
  scene().Destroy(player);
  runtime.Frame(kFrame);
  // Looks for the item at the root, where the escape would have put it, and below at its old path.
  EXPECT_EQ(scene().Find("Item"), nullptr);
  EXPECT_EQ(scene().Find("Player/Item"), nullptr);
  EXPECT_NE(scene().Find("orphan"), nullptr) << "made at the root instead";
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cannot move 'Item' while it or its new parent is being destroyed"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                               "Routine couldn't be started because the game object 'Item' is being destroyed"));
  (void)item;
  // One more frame, to show that nothing of the destroyed item is still called.
  runtime.Frame(kFrame);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndOthersStillRun) {
  LogCapture capture(runtime.Log());
  Probe& bad = MakeProbe("bad");
  // The bad probe was added first, so its exception comes before the good probe's turn in the same
  // list.
  bad.throwInUpdate = true;
  MakeProbe("good");
  runtime.Frame(kFrame);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Exception in Probe.Update of 'bad': boom"));
  EXPECT_NE(std::find(journal().begin(), journal().end(), "good.Update"), journal().end());
}

TEST_F(LifecycleTest, ReparentingNotifiesTheSubtreeAndFollowsActivity) {
  GameObject& shelf = scene().CreateGameObject("shelf");
  shelf.SetActive(false);
  Probe& book = MakeProbe("book");
  MakeProbe("page", &book.GetTransform());
  journal().clear();
  book.GetTransform().SetParent(&shelf.GetTransform());
  // The whole subtree is disabled before anyone hears of the new parent, and disabled behaviours
  // still get that notice. The page gets it too, though its own direct parent is unchanged.
  EXPECT_EQ(journal(), (std::vector<std::string>{"book.OnDisable", "page.OnDisable", "book.OnTransformParentChanged",
                                                 "page.OnTransformParentChanged"}));
  EXPECT_FALSE(book.GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace sh
