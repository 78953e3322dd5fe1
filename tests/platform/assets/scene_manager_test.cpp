// Scene changes: build indices, replacing the active scene while DontDestroyOnLoad objects stay,
// scenes from downloaded content loaded over frames, and the errors of missing or broken scenes.
#include "platform/assets/scene_manager.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/assets/content_bundle.h"
#include "platform/assets/content_store.h"
#include "platform/assets/test_classes.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

using test::TestDoor;
using test::TestHouse;
using test::TestLight;

constexpr float kFrame = 1.0f / 60.0f;

// Loads the packaged scene named in `next` as soon as it wakes (a boot scene handing over).
class SceneSwitch : public Behaviour {
  SH_CLASS(SceneSwitch, Behaviour)
 public:
  std::string next;

 protected:
  // Awake runs while the outer LoadScene is still building the scene this object belongs to, so
  // this call is nested inside that load.
  void Awake() override { SceneManager::Of(GetRuntime())->LoadScene(next); }
};
SH_DESCRIBE(SceneSwitch) {
  d.Field("next", &SceneSwitch::next);
}

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() { test::RegisterTestClasses(runtime_); }

  // An empty log gets a placeholder, because back() on an empty vector is undefined. The result is
  // streamed into failed assertions to show why a load was refused.
  std::string LastError() const {
    return capture_.Messages().empty() ? std::string("no message") : capture_.Messages().back().text;
  }

  // Members are built in this order and destroyed in reverse, so the runtime must stay first: the
  // capture, the store and the manager are all constructed from it. The constructor body registers
  // the classes after that, in time for the first load in a test.
  Runtime runtime_{"scenes"};
  LogCapture capture_{runtime_.Log()};
  AssetStore assets_{runtime_, test::FixtureAssets()};
  SceneManager scenes_{runtime_, assets_};
};

TEST_F(SceneManagerTest, BuildIndicesComeFromTheBuildList) {
  // Constructing the manager is enough for game code to find it through the runtime.
  EXPECT_EQ(SceneManager::Of(runtime_), &scenes_);
  EXPECT_EQ(scenes_.BuildScenes(), (std::vector<std::string>{"Start", "Mission"}));
  EXPECT_EQ(scenes_.SceneCountInBuildSettings(), 2);
  EXPECT_EQ(scenes_.BuildIndexOf("Start"), 0);
  EXPECT_EQ(scenes_.BuildIndexOf("Mission"), 1);
  EXPECT_FALSE(scenes_.IsPackaged("Haunted"));
  // -1 stands for an active scene that is not in the build list.
  EXPECT_EQ(scenes_.ActiveSceneBuildIndex(), -1) << "the runtime's first scene is not packaged";

  // An index is a position in the build list, so 1 is "Mission". The load by name below must lead
  // back to index 0.
  ASSERT_TRUE(scenes_.LoadScene(1)) << LastError();
  EXPECT_EQ(scenes_.ActiveScene().Name(), "Mission");
  EXPECT_EQ(scenes_.ActiveSceneBuildIndex(), 1);
  ASSERT_TRUE(scenes_.LoadScene("Start")) << LastError();
  EXPECT_EQ(scenes_.ActiveSceneBuildIndex(), 0);
}

TEST_F(SceneManagerTest, SceneChangeKeepsDontDestroyOnLoadObjectsAndDropsTheRest) {
  std::vector<std::string> loaded;
  // The listener is added before the first load, so the list checked at the end holds all three
  // loads in order.
  scenes_.sceneLoaded.Add([&](Scene& s) { loaded.push_back(s.Name()); });
  ASSERT_TRUE(scenes_.LoadScene("Start")) << LastError();
  Scene& start = scenes_.ActiveScene();
  GameObject* menu = start.Find("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetComponent<TestLight>()->intensity, 3.0f);
  EXPECT_FALSE(start.Find("Music")->GetComponent<TestLight>()->Enabled());

  // Only the root is marked. "Carried" is parented to it afterwards and never marked itself, so it
  // can survive only by following its parent.
  start.DontDestroyOnLoad(*menu);
  GameObject& carried = start.CreateGameObject("Carried", &menu->GetTransform());
  // A Ref turns false once its target is destroyed, so these can be tested after the scene change,
  // when a raw pointer to a dropped object would dangle.
  Ref<GameObject> keptMenu(menu), keptChild(&carried), music(start.Find("Music"));
  // An object made by code, not read from the scene file, must go with its scene as well.
  Ref<GameObject> madeInCode(&start.CreateGameObject("Temporary"));
  // Counted just before the change, so that earlier destroys do not satisfy the check below.
  // "Music" carries a TestLight, whose OnDestroy raises the count.
  const int destroysBefore = runtime_.Global<test::HookCounts>().destroys;

  ASSERT_TRUE(scenes_.LoadScene("Mission")) << LastError();
  Scene& mission = scenes_.ActiveScene();
  // Only the address of the old scene is compared here; nothing is read through it after the load.
  EXPECT_NE(&mission, &start);
  ASSERT_TRUE(keptMenu && keptChild);
  EXPECT_EQ(&keptMenu->GetScene(), &mission);
  EXPECT_EQ(keptChild->GetTransform().Parent(), &keptMenu->GetTransform());
  EXPECT_FALSE(music);
  EXPECT_FALSE(madeInCode);
  EXPECT_GT(runtime_.Global<test::HookCounts>().destroys, destroysBefore)
      << "the dropped objects saw OnDestroy";

  // The mission scene: a nested house instance, and a reference from the scene into it.
  GameObject* level = mission.Find("Level");
  ASSERT_NE(level, nullptr);
  auto* spawner = mission.Find("Spawner")->GetComponent<TestHouse>();
  // The spawner's reference must lead to the live "Hall" object inside the nested instance, found
  // here by walking down from "Level".
  EXPECT_EQ(spawner->hall.Get(), &level->GetTransform().Find("Hall")->GetGameObject());
  // A prefab reference, by contrast, points to the very asset object the store hands out, not to a
  // copy placed in the scene.
  EXPECT_EQ(spawner->ghostPrefab.Get(), assets_.Load<GameObject>("Prefabs/Ghost"));
  EXPECT_EQ(level->GetComponent<TestHouse>()->frontDoor->id, 1);

  // Loading "Start" again builds its own "Menu" beside the one carried along since the first load.
  // Objects are not merged by name, hence the count of 2.
  ASSERT_TRUE(scenes_.LoadScene(0)) << LastError();
  EXPECT_TRUE(keptMenu);
  const std::vector<GameObject*> all = scenes_.ActiveScene().AllObjects();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](GameObject* g) { return g->Name() == "Menu"; }), 2)
      << "the kept menu and the new one";
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Mission", "Start"}));
}

TEST_F(SceneManagerTest, MissingScenesLeaveTheActiveSceneAlone) {
  ASSERT_TRUE(scenes_.LoadScene("Start"));
  Scene* before = &scenes_.ActiveScene();
  std::string error;
  // A refused load returns false, fills the error and logs the same text with the prefix "Scenes:
  // ".
  EXPECT_FALSE(scenes_.LoadScene("Haunted", &error));
  EXPECT_EQ(error, "\"Haunted\" is not among the packaged scenes");
  EXPECT_TRUE(capture_.Contains(LogLevel::Error, "Scenes: " + error));
  // The build list has two names, so 2 is the first index past its end. The -1 tried next is also
  // what ActiveSceneBuildIndex gives for an unpackaged scene, so handing that value back must fail
  // too.
  EXPECT_FALSE(scenes_.LoadScene(2, &error));
  EXPECT_EQ(error, "no packaged scene has build index 2");
  EXPECT_FALSE(scenes_.LoadScene(-1, &error));
  // The same address, with "Menu" still in it, shows that the failed loads neither replaced nor
  // emptied the scene.
  EXPECT_EQ(&scenes_.ActiveScene(), before);
  EXPECT_NE(before->Find("Menu"), nullptr);
}

TEST(SceneManagerFiles, BrokenSceneFilesAndBuildListsAreReported) {
  // One row per broken set of files. Rows that leave out the last member keep "Hall" listed and so
  // must fail in LoadScene, while the others already fail at the build list.
  struct Case {
    const char* what;
    std::string buildList;
    std::string sceneFile;  // Scenes/Hall.json, when not empty
    std::string logged;     // in the error the build list or the load gives
    bool listed = true;     // whether "Hall" still counts as packaged
  };
  // Each of the 10000 openings is matched by one "]}", and a last "]}" closes the outer list and
  // object. The text is therefore well-formed JSON, and the row tests the limit of 256 levels
  // rather than a syntax error.
  std::string deep = R"({"kind": "scene", "objects": [)";
  for (int i = 0; i < 10000; ++i) deep += R"({"name": "n", "children": [)";
  for (int i = 0; i < 10000; ++i) deep += "]}";
  deep += "]}";
  const Case cases[] = {
      {"no build list", "", "", "no build list at", false},
      {"build list not JSON", "{", "", "not valid JSON", false},
      {"build list of the wrong shape", R"(["Hall"])", "", "expected {\"scenes\": [names...]}", false},
      {"a name that is a path", R"({"scenes": ["../Hall"]})", "", "entry 0 is not a scene name", false},
      {"a name twice", R"({"scenes": ["Hall", "Hall"]})", "", "\"Hall\" is listed twice", false},
      {"listed scene without a file", R"({"scenes": ["Hall"]})", "", "no asset \"Scenes/Hall\""},
      {"scene file not JSON", R"({"scenes": ["Hall"]})", "{", "assets/Scenes/Hall.json: not valid JSON"},
      {"scene file of another kind", R"({"scenes": ["Hall"]})",
       R"({"kind": "prefab", "root": {"name": "x"}})", "assets/Scenes/Hall.json: not a scene file"},
      {"scene with an unknown component", R"({"scenes": ["Hall"]})",
       R"({"kind": "scene", "objects": [{"name": "Lamp"}, {"name": "Desk", "components": [{"class": "Nope"}]}]})",
       "assets/Scenes/Hall.json: object 'Desk', component Nope: unknown component class 'Nope'"},
      {"scene nested ten thousand deep", R"({"scenes": ["Hall"]})", deep,
       "/n/n': objects nest deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own folder, runtime and log, so no file or message of an earlier row can
    // make a later one pass.
    test::TempFolder dir;
    std::filesystem::create_directories(dir.Path() / "assets");
    // An empty string means that the file is not written at all, which is different from an empty
    // file.
    if (!c.buildList.empty()) test::WriteFile(dir.Path() / "assets/Scenes/build.json", c.buildList);
    if (!c.sceneFile.empty()) test::WriteFile(dir.Path() / "assets/Scenes/Hall.json", c.sceneFile);
    Runtime runtime("broken scenes");
    test::RegisterTestClasses(runtime);
    // The capture must exist before the manager: rows with a bad build list never call LoadScene,
    // so their message has to come from building or querying the manager.
    LogCapture capture(runtime.Log());
    AssetStore assets(runtime, dir.Path() / "assets");
    SceneManager scenes(runtime, assets);
    std::string error;
    // A mismatch here ends the whole test, including the rows still to come, because the branch
    // below depends on it.
    ASSERT_EQ(scenes.IsPackaged("Hall"), c.listed);
    if (c.listed) {
      EXPECT_FALSE(scenes.LoadScene("Hall", &error));
    } else {
      // One bad entry voids the whole list: with "Hall" given twice, the result is no scenes
      // rather than a single "Hall".
      EXPECT_TRUE(scenes.BuildScenes().empty());
    }
    EXPECT_TRUE(capture.ContainsFragment(c.logged))
        << (capture.Messages().empty() ? "" : capture.Messages().back().text);
    // Whatever went wrong, nothing of a broken file is in the active scene.
    EXPECT_TRUE(runtime.ActiveScene().AllObjects().empty());
  }
}

TEST(SceneManagerFiles, SceneThatHandsOverWhileItLoadsIsNotAnnouncedAfterItsSuccessor) {
  test::TempFolder dir;
  test::WriteFile(dir.Path() / "assets/Scenes/build.json", R"({"scenes": ["Boot", "Menu"]})");
  // "Other" follows the object that switches scenes, so the test can check that the rest of "Boot"
  // does not end up in "Menu".
  test::WriteFile(dir.Path() / "assets/Scenes/Boot.json", R"({"kind": "scene", "objects": [
      {"name": "Boot", "components": [{"class": "SceneSwitch", "fields": {"next": "Menu"}}]}, {"name": "Other"}]})");
  test::WriteFile(dir.Path() / "assets/Scenes/Menu.json",
                  R"({"kind": "scene", "objects": [{"name": "MenuRoot"}]})");
  const std::string handedOver = "Scenes: \"Boot\" handed over to \"Menu\" while it loaded";
  // The same files go through both ways of loading, which must agree on everything checked after
  // the branch.
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "asynchronous" : "immediate");
    Runtime runtime("boot");
    // SceneSwitch belongs to this file and RegisterTestClasses does not know it, so it must be
    // registered before "Boot" is loaded.
    runtime.Classes().Register<SceneSwitch>();
    LogCapture capture(runtime.Log());
    AssetStore assets(runtime, dir.Path() / "assets");
    SceneManager scenes(runtime, assets);
    std::vector<std::string> loaded;
    std::vector<Scene*> loadedScenes;
    // The scene's address is kept besides its name, to check that the announced scene is the one
    // that is active at the end.
    scenes.sceneLoaded.Add([&](Scene& s) {
      loaded.push_back(s.Name());
      loadedScenes.push_back(&s);
    });
    std::string error;
    if (async) {
      // The asynchronous call takes an asset address with its folder, where LoadScene takes the
      // bare scene name.
      auto operation = scenes.LoadSceneAsync("Scenes/Boot");
      runtime.Run(2, kFrame);
      ASSERT_TRUE(operation->IsDone());
      EXPECT_TRUE(operation->Succeeded()) << operation->Error();
      error = operation->Error();
    } else {
      // Handing over is not a failure: the load of "Boot" returns true and leaves the error empty,
      // although "Menu" ends up active.
      EXPECT_TRUE(scenes.LoadScene("Boot", &error)) << error;
    }
    EXPECT_EQ(error, "");
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"}) << "only the scene that stayed is announced";
    EXPECT_EQ(loadedScenes, std::vector<Scene*>{&runtime.ActiveScene()});
    EXPECT_EQ(scenes.ActiveScene().Name(), "Menu");
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 1);
    EXPECT_NE(scenes.ActiveScene().Find("MenuRoot"), nullptr);
    EXPECT_EQ(scenes.ActiveScene().Find("Other"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, handedOver));
  }
}

// Writes "Name.Hook" into the runtime's journal, so a test sees the order across scenes; and what
// the results window saw when it asked (it is gone by the time the test looks).
struct SceneJournal {
  std::vector<std::string> lines;
  // Copies of the window's findings, kept in the runtime's globals because the window is destroyed
  // before the test can read them.
  bool asked = false;
  bool stayedInItsScene = false;
};

class JournalEntry : public Behaviour {
  SH_CLASS(JournalEntry, Behaviour)

 protected:
  // The object's name comes first, so the root of "Hub" writes "HubRoot.Awake" and entries from
  // different scenes can be told apart.
  void Note(const std::string& hook) { GetRuntime().Global<SceneJournal>().lines.push_back(Name() + "." + hook); }
  void Awake() override { Note("Awake"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
};
SH_DESCRIBE(JournalEntry) {}

// A results window: asks for the next scenes from game code, then carries on in its own scene.
class ResultsWindow : public JournalEntry {
  SH_CLASS(ResultsWindow, JournalEntry)

 public:
  enum class From { Update, Routine, MessageStep };
  From from = From::Update;
  std::vector<std::string> next;
  bool asked = false;

  void Ask() {
    // Update and the message step come round every frame, so without this guard the same window
    // could ask again.
    if (asked) return;
    asked = true;
    SceneJournal& journal = GetRuntime().Global<SceneJournal>();
    journal.asked = true;
    Scene& before = GetScene();
    for (const std::string& name : next) EXPECT_TRUE(SceneManager::Of(GetRuntime())->LoadScene(name));
    // LoadScene has already returned true at this point, yet the window must still be alive, in
    // its own scene, with that scene active.
    journal.stayedInItsScene = IsAlive() && &GetScene() == &before && &GetRuntime().ActiveScene() == &before;
    // Goes into the old scene after the request, and so must not turn up in the next one.
    GetScene().CreateGameObject("MadeAfterAsking");
    // The object is only marked here: the expected journal still has its LateUpdate before its
    // OnDestroy.
    if (GameObject* doomed = GetScene().Find("Doomed")) GetScene().Destroy(*doomed);
  }

 protected:
  // In the MessageStep case neither condition holds, and the request comes from MessageStepAsker
  // instead.
  void Update() override {
    if (from == From::Update) Ask();
    if (from == From::Routine && !asked) StartRoutine(AskSoon());
  }
  // The co_return makes this a coroutine. Nothing in it suspends, so the request is made in a
  // single step of the routine.
  Routine AskSoon() {
    Ask();
    co_return;
  }
};
SH_DESCRIBE(ResultsWindow) {}

// A remote-call handler's place in the frame: the message step.
struct MessageStepAsker : FrameSystem {
  Ref<ResultsWindow> window;
  // The Ref turns false when the window goes with its scene, so the frames after the change ask
  // nothing.
  void DeliverMessages() override {
    if (window && window->from == ResultsWindow::From::MessageStep) window->Ask();
  }
};

// A results scene ("Window" with the results window, "Doomed" next to it) and two scenes to go to.
const std::filesystem::path& WriteDeferredLoadScenes(const test::TempFolder& dir) {
  test::WriteFile(dir.Path() / "assets/Scenes/build.json", R"({"scenes": ["Results", "Hub", "Start"]})");
  test::WriteFile(dir.Path() / "assets/Scenes/Results.json", R"({"kind": "scene", "objects": [
      {"name": "Window", "components": [{"class": "ResultsWindow"}]},
      {"name": "Doomed", "components": [{"class": "JournalEntry"}]}]})");
  for (const std::string name : {"Hub", "Start"}) {
    // The name is spliced in twice: "Hub" gives the file Hub.json, holding one object called
    // "HubRoot" whose hooks show up in the journal.
    test::WriteFile(dir.Path() / ("assets/Scenes/" + name + ".json"),
                    R"({"kind": "scene", "objects": [{"name": ")" + name +
                        R"(Root", "components": [{"class": "JournalEntry"}]}]})");
  }
  // Returning the folder lets the fixture write the files inside a member initializer, before the
  // store and the manager are built.
  return dir.Path();
}

class DeferredLoadTest : public ::testing::Test {
 protected:
  DeferredLoadTest() {
    runtime_.Classes().Register<JournalEntry>();
    runtime_.Classes().Register<ResultsWindow>();
    scenes_.sceneLoaded.Add([this](Scene& s) { loaded_.push_back(s.Name()); });
    runtime_.AddSystem(messages_);
  }
  // The system is declared after the runtime and so is destroyed before it. It has to be taken out
  // first, or the runtime would be left with a system that no longer exists.
  ~DeferredLoadTest() override { runtime_.RemoveSystem(messages_); }

  // Must be called between frames, where the load is immediate. Each call creates a new window, so
  // the message system is pointed at it again.
  ResultsWindow& OpenResults() {
    EXPECT_TRUE(scenes_.LoadScene("Results")) << "outside a frame a load takes effect at once";
    EXPECT_EQ(scenes_.ActiveScene().Name(), "Results");
    ResultsWindow* window = scenes_.ActiveScene().FindObjectOfType<ResultsWindow>();
    messages_.window = window;
    return *window;
  }
  SceneJournal& Record() { return runtime_.Global<SceneJournal>(); }
  std::vector<std::string>& Journal() { return Record().lines; }

  test::TempFolder dir_;
  Runtime runtime_{"deferred loads"};
  LogCapture capture_{runtime_.Log()};
  // Needs dir_ to be declared above, since the scene files are written while this member is being
  // initialized.
  AssetStore assets_{runtime_, WriteDeferredLoadScenes(dir_) / "assets"};
  SceneManager scenes_{runtime_, assets_};
  MessageStepAsker messages_;
  std::vector<std::string> loaded_;
};

TEST_F(DeferredLoadTest, ALoadAskedForDuringAFrameTakesEffectAtItsEndAfterTheDestroys) {
  struct Case {
    const char* what;
    ResultsWindow::From from;
  };
  for (const Case& c : {Case{"from Update", ResultsWindow::From::Update},
                        Case{"from a routine", ResultsWindow::From::Routine},
                        Case{"from a remote-call handler", ResultsWindow::From::MessageStep}}) {
    SCOPED_TRACE(c.what);
    ResultsWindow& window = OpenResults();
    window.from = c.from;
    window.next = {"Hub"};
    Ref<ResultsWindow> windowRef(&window);
    // Opening the results scene has already written lines such as "Window.Awake", and earlier rows
    // left theirs and their flags. Clearing here leaves just the hooks of the frame under test.
    Record() = SceneJournal{};
    loaded_.clear();
    runtime_.Frame(kFrame);
    ASSERT_TRUE(Record().asked);
    EXPECT_TRUE(Record().stayedInItsScene) << "the caller's scene stays until the frame ends";
    // "Doomed" goes first because its destroy was asked for during the frame; "Window" goes only
    // when its scene is dropped. "MadeAfterAsking" has no JournalEntry and so leaves no line.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Window.LateUpdate", "Doomed.LateUpdate", "Doomed.OnDestroy",
                                                   "Window.OnDestroy", "HubRoot.Awake"}))
        << "the frame ends in the old scene, its destroys run, then the next scene wakes";
    EXPECT_EQ(scenes_.ActiveScene().Name(), "Hub");
    EXPECT_EQ(scenes_.ActiveScene().Find("MadeAfterAsking"), nullptr) << "it went with the old scene";
    EXPECT_FALSE(windowRef);
    EXPECT_EQ(loaded_, std::vector<std::string>{"Hub"});
    // A further frame shows that the request was used up and does not load "Hub" again.
    runtime_.Frame(kFrame);
    EXPECT_EQ(loaded_, std::vector<std::string>{"Hub"}) << "one request, one load";
  }
}

TEST_F(DeferredLoadTest, ASecondRequestInOneFrameReplacesTheFirstWithAWarning) {
  ResultsWindow& window = OpenResults();
  // The window asks for both in one Update, and both calls return true. The last one wins, so
  // "Hub" is loaded and "Start" is only named in the warning.
  window.next = {"Start", "Hub"};
  Journal().clear();
  loaded_.clear();
  runtime_.Frame(kFrame);
  EXPECT_EQ(scenes_.ActiveScene().Name(), "Hub");
  EXPECT_EQ(loaded_, std::vector<std::string>{"Hub"});
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "StartRoot.Awake"), 0) << "the first never loads";
  EXPECT_TRUE(capture_.Contains(LogLevel::Warning,
                                "Scenes: \"Hub\" replaces \"Start\", asked for earlier in this frame"));
}

// A bundle with a single scene, whose door instance refers to a prefab that the bundle does not
// contain. The bytes become a string because WriteFile is given its contents that way.
std::string SceneBundle() {
  const std::string haunted = R"({"kind": "scene", "objects": [
      {"name": "Candle", "components": [{"class": "TestLight", "fields": {"intensity": 0.3}}]},
      {"instance": "Prefabs/Door", "name": "CellarDoor"}]})";
  std::vector<BundleEntry> entries = {{"Scenes/Haunted.json", {haunted.begin(), haunted.end()}}};
  auto bytes = EncodeBundle(entries, nullptr);
  return std::string(bytes->begin(), bytes->end());
}

TEST_F(SceneManagerTest, DownloadedSceneLoadsOverFramesAndIsActivatedWhenLoaded) {
  test::TempFolder data;
  ContentStore content(data.Path(), runtime_.Log());
  // The order matters: the bundle has to be in the folder before the catalogues are updated, and
  // the store must have the catalogue before the scene is asked for.
  test::WriteFile(content.Folder() / "scenes.bundle", SceneBundle());
  content.UpdateCatalogues();
  assets_.UseContent(&content.Catalogue());

  ASSERT_TRUE(scenes_.LoadScene("Start"));
  Scene* start = &scenes_.ActiveScene();
  GameObject* menu = start->Find("Menu");
  start->DontDestroyOnLoad(*menu);
  Ref<GameObject> keptMenu(menu);

  std::shared_ptr<SceneLoadOperation> load = scenes_.LoadSceneAsync("Scenes/Haunted", 100);
  int completions = 0;
  // Adding the listener after the call loses nothing, since the load does no work until the next
  // frame.
  load->completed.Add([&](SceneLoadOperation& op) {
    ++completions;
    EXPECT_EQ(&op, load.get());
  });
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(load->Progress(), 0.0f);
  EXPECT_EQ(&scenes_.ActiveScene(), start) << "nothing happens inside the call";

  runtime_.Frame(kFrame);
  EXPECT_FALSE(load->IsDone());
  // The load takes two frames: after the first it stands at half and the old scene is still
  // active, and the second activates the new one.
  EXPECT_EQ(load->Progress(), 0.5f);
  EXPECT_EQ(&scenes_.ActiveScene(), start);

  runtime_.Frame(kFrame);
  ASSERT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Succeeded()) << load->Error();
  EXPECT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  Scene& haunted = scenes_.ActiveScene();
  EXPECT_EQ(haunted.Name(), "Haunted");
  // "Haunted" is loadable but not in the build list, so it has no index.
  EXPECT_EQ(scenes_.ActiveSceneBuildIndex(), -1);
  EXPECT_EQ(haunted.Find("Candle")->GetComponent<TestLight>()->intensity, 0.3f);
  // A downloaded scene can use packaged prefabs.
  auto* door = haunted.Find("CellarDoor")->GetComponent<TestDoor>();
  // The bundle's entry sets nothing but a name, so the id of 7 must come from the packaged prefab.
  EXPECT_EQ(door->id, 7);
  // References are already filled in when Awake runs, in a downloaded scene too.
  EXPECT_TRUE(door->awakeSawLamp);
  EXPECT_TRUE(keptMenu);
  EXPECT_EQ(&keptMenu->GetScene(), &haunted);

  // Extra frames show that the completion is announced once and not on each later frame.
  runtime_.Run(3, kFrame);
  EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, QueuedLoadsGoByPriorityAndFailuresSayWhy) {
  std::vector<std::string> finished;
  auto watch = [&](const std::shared_ptr<SceneLoadOperation>& op) {
    op->completed.Add([&finished](SceneLoadOperation& o) { finished.push_back(o.Address()); });
  };
  // Queued first but with priority 0, so the request with 100 overtakes it. The two with equal
  // priority keep the order they were queued in.
  auto low = scenes_.LoadSceneAsync("Scenes/Start", 0);
  auto missing = scenes_.LoadSceneAsync("Scenes/Nowhere", 100);
  auto same = scenes_.LoadSceneAsync("Scenes/Mission", 0);
  watch(low);
  watch(missing);
  watch(same);
  runtime_.Run(5, kFrame);
  // The failed load is in the list as well: completed fires on failure too, and the queue then
  // carries on with the rest.
  EXPECT_EQ(finished, (std::vector<std::string>{"Scenes/Nowhere", "Scenes/Start", "Scenes/Mission"}));
  EXPECT_FALSE(missing->Succeeded());
  EXPECT_NE(missing->Error().find("no asset \"Scenes/Nowhere\""), std::string::npos) << missing->Error();
  EXPECT_TRUE(capture_.ContainsFragment("Scenes: loading Scenes/Nowhere failed"));
  EXPECT_TRUE(low->Succeeded() && same->Succeeded());
  // "Mission" was the last load to finish, so it is the scene that stays.
  EXPECT_EQ(scenes_.ActiveScene().Name(), "Mission");
  EXPECT_EQ(scenes_.ActiveSceneBuildIndex(), 1)
      << "a packaged scene keeps its build index when loaded this way";
}

}  // namespace
}  // namespace sh
