// NetView on one runtime: described calls by member pointer and by name, the checks on names and
// arguments, nesting, view ids, and the room of one (no session, or an offline session).

#include <gtest/gtest.h>

#include <limits>

#include "netview_fixture.h"
#include "platform/core/game_object.h"
#include "platform/reflect/json.h"

namespace sh::test {
namespace {

// A context for reading JSON that holds no references between objects.
class NoReferences final : public ReadContext {
 public:
  void ResolveReference(const Json&, const ClassDescription&,
                        std::function<void(Reflected*)> assign) override {
    // Answers at once with null, so a reader that asks is not left waiting for its callback.
    assign(nullptr);
  }
};

// Has no session, so the runtime acts as a room of one in which the local peer is actor 1 and
// host. Calls made here run before Rpc returns, which lets the tests read the journal without
// running a frame.
class LocalViewTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the log also captures what happens while
  // the scene is made. The scope makes this runtime the current one only for the build.
  LocalViewTest() {
    Runtime::Scope scope(runtime);
    BuildTestScene(runtime.ActiveScene());
  }
  NetObjects& objects() { return NetObjects::For(runtime); }
  // Requires the lobby view to be registered, since the result of Find is dereferenced unchecked.
  NetView& lobby() { return *objects().Find(kLobbyView); }
  std::vector<std::string>& journal() { return JournalOf(runtime); }

  Runtime runtime{"solo"};
  // Must stay below the runtime, whose log it is built from; it is then also destroyed first.
  LogCapture log{runtime.Log()};
};

TEST_F(LocalViewTest, TargetsThatIncludeThisPeerRunAtOnceAndOthersNever) {
  struct Case {
    NetTarget target;
    bool runsHere;
  };
  const Case cases[] = {{NetTarget::All, true},
                        {NetTarget::AllBuffered, true},
                        {NetTarget::Host, true},
                        {NetTarget::Others, false}};
  // The value differs for each target, so an entry from an earlier call cannot pass for the
  // current one.
  int value = 0;
  for (const Case& c : cases) {
    journal().clear();
    ++value;
    // The call succeeds even for Others, where there is nobody to run it. With target All the
    // value is 1 and the entry is "1:1@1": view, value, sender.
    EXPECT_TRUE(lobby().Rpc(&Recorder::Note, c.target, value)) << ToString(c.target);
    const std::vector<std::string> expected =
        c.runsHere ? std::vector<std::string>{Format("1:{0}@1", value)} : std::vector<std::string>{};
    EXPECT_EQ(journal(), expected) << ToString(c.target);
  }
}

TEST_F(LocalViewTest, EveryArgumentKindArrivesIntact) {
  // The floats are exact in binary, so their printed text is predictable. The bytes include 0 and
  // 255, which would be damaged by treating the data as text or as signed numbers.
  lobby().Rpc(&Recorder::Mixed, NetTarget::All, -7, 2.5f, true, "text", glm::vec3(1.f, -2.f, 0.25f),
              Bytes{0, 255, 16});
  EXPECT_EQ(journal(), (std::vector<std::string>{"1:-7 2.5 True text (1 -2 0.25) 0 255 16 @0"}));
}

TEST_F(LocalViewTest, ByNameTheReceiverChecksTheNameAndTheArguments) {
  // The argument is wrapped as an explicit 32-bit integer because a call by name has no method
  // signature to check it against at compile time. The fit is checked when the call is dispatched,
  // as the warnings below show.
  EXPECT_TRUE(lobby().RpcByName("Note", NetTarget::All, {Value(std::int32_t{4})}));
  EXPECT_EQ(journal(), (std::vector<std::string>{"1:4@1"}));

  lobby().RpcByName("Nope", NetTarget::All, {});
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "RPC \"Nope\" from actor 1 dropped: view 1 ('Lobby') has no method of that name"));
  lobby().RpcByName("Note", NetTarget::All, {Value(std::string("four"))});
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "RPC \"Note\" on view 1 from actor 1 dropped: Note expects (int), got (string)"));
  lobby().RpcByName("Note", NetTarget::All, {});
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "RPC \"Note\" on view 1 from actor 1 dropped: Note expects (int), got ()"));
  // Only the first call ran; the unknown name, the wrong type and the missing argument added
  // nothing.
  EXPECT_EQ(journal().size(), 1u);
}

// A NaN or an infinity in a call would spread through whatever the handler computes with it.
TEST_F(LocalViewTest, ArgumentsThatAreNotFiniteAreNotSentAndNothingRunsHere) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float f;
    glm::vec3 v;
    int argument;  // as the log counts, from 1
  };
  const Case cases[] = {
      {"a NaN float", nan, {}, 2},
      {"an infinite float", inf, {}, 2},
      {"a negative infinity", -inf, {}, 2},
      {"a vector with a NaN x", 0.f, {nan, 0.f, 0.f}, 5},
      {"a vector with an infinite y", 0.f, {0.f, inf, 0.f}, 5},
      {"a vector with a negative infinite z", 0.f, {0.f, 0.f, -inf}, 5},
  };
  for (const Case& c : cases) {
    log.Clear();
    // The same bad value goes through both ways of calling, by member pointer and by name, so
    // neither can skip the check.
    EXPECT_FALSE(lobby().Rpc(&Recorder::Mixed, NetTarget::All, 1, c.f, true, "x", c.v, Bytes{})) << c.what;
    EXPECT_FALSE(lobby().RpcByName("Mixed", NetTarget::All,
                                   {Value(std::int32_t{1}), Value(c.f), Value(true), Value(std::string("x")),
                                    Value(c.v), Value(Bytes{})}))
        << c.what;
    // Exactly two warnings, one for each call above. The log is cleared per case, so the count
    // does not build up over cases that share an argument number.
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        Format("RPC \"Mixed\" on view 1 not sent: argument {0} is not finite", c.argument)),
              2)
        << c.what;
  }
  EXPECT_TRUE(journal().empty());
  // The extremes of the finite floats are numbers like any other.
  const float big = std::numeric_limits<float>::max();
  // The smallest positive float and the largest one of either sign must pass. A check that squared
  // the components would overflow on the largest and wrongly refuse it.
  const float tiny = std::numeric_limits<float>::denorm_min();
  EXPECT_TRUE(
      lobby().Rpc(&Recorder::Mixed, NetTarget::All, 1, big, true, "x", glm::vec3(-big, tiny, 0.f), Bytes{}));
  EXPECT_EQ(journal().size(), 1u);
}

TEST_F(LocalViewTest, AMethodThatIsNotDescribedIsNotSent) {
  // The member pointer compiles, so only the class description stops this call. It is refused
  // before anything is sent or run.
  EXPECT_FALSE(lobby().Rpc(&Recorder::Hidden, NetTarget::All, 3));
  EXPECT_TRUE(log.ContainsFragment("not sent: the method is not described as remote-callable in Recorder"));
  EXPECT_TRUE(journal().empty());
}

TEST_F(LocalViewTest, EveryComponentThatDescribesTheNameRunsIt) {
  // The call below names Recorder's method by pointer, yet the second component runs it too:
  // dispatch goes by the method's name over the components of the object, here in the order they
  // were added.
  lobby().GetGameObject().AddComponent<SecondRecorder>();
  lobby().Rpc(&Recorder::Note, NetTarget::All, 9);
  EXPECT_EQ(journal(), (std::vector<std::string>{"1:9@1", "second:9@1"}));
}

TEST_F(LocalViewTest, CallsMadeInsideACallRunInsideIt) {
  // Chain calls itself with one less until it reaches 0. If nested calls were queued instead, "end
  // 2" would come before "begin 1".
  lobby().Rpc(&Recorder::Chain, NetTarget::All, 2);
  EXPECT_EQ(journal(), (std::vector<std::string>{"1:begin 2@1", "1:begin 1@1", "1:begin 0@1", "1:end 0@1",
                                                 "1:end 1@1", "1:end 2@1"}));
}

TEST_F(LocalViewTest, AHandlerMayDestroyItsOwnObject) {
  NetView& tool = *objects().Find(kToolView);
  // Gives the object a further component, so the dispatch still has components to consider after
  // the handler has destroyed their object.
  tool.GetGameObject().AddComponent<SecondRecorder>();
  EXPECT_TRUE(tool.RpcByName("Vanish", NetTarget::All, {}));
  EXPECT_EQ(journal(), (std::vector<std::string>{"15:vanish@0"}));
  // The destruction is complete after a frame. The checks then look the object up by id and by
  // path instead of going through the reference, whose object is gone.
  runtime.Frame(1.f / 60.f);
  EXPECT_EQ(objects().Find(kToolView), nullptr);
  EXPECT_EQ(runtime.ActiveScene().Find("Tools/Tool15"), nullptr);
}

TEST_F(LocalViewTest, SceneViewIdsAreCheckedAndUnique) {
  GameObject& other = runtime.ActiveScene().CreateGameObject("Other");
  NetView& view = other.AddComponent<NetView>();
  // The values sit around the allowed range: 0 is just below it, 1000 just above, and 2001 is an
  // id of the kind that actor 2's spawns use.
  for (std::int32_t bad : {0, -3, 1000, 2001}) {
    EXPECT_FALSE(view.SetViewId(bad));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     Format("View id {0} for 'Other' refused: scene objects take ids from 1 to 999", bad)));
  }
  // The first holder keeps the id; a refused claim must not replace the entry in the table.
  EXPECT_FALSE(view.SetViewId(kLobbyView));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "View id 1 for 'Other' refused: 'Lobby' holds it"));
  EXPECT_EQ(objects().Find(kLobbyView), &lobby());

  EXPECT_TRUE(view.SetViewId(40));
  EXPECT_TRUE(view.SetViewId(41));  // moves: 40 is free again
  EXPECT_EQ(objects().Find(40), nullptr);
  EXPECT_EQ(objects().Find(41), &view);
  EXPECT_EQ(view.ViewId(), 41);
}

TEST_F(LocalViewTest, AnAuthoredIdRegistersAtAwakeOrWhenFirstAskedFor) {
  Scene& scene = runtime.ActiveScene();
  NoReferences refs;
  NetView* awake = nullptr;
  NetView* sleeping = nullptr;
  {
    // Objects made inside the scope wake only when it closes, so the authored id is in place
    // before Awake looks at it.
    Scene::LoadingScope loading(scene);
    GameObject& a = scene.CreateGameObject("Window");
    awake = &a.AddComponent<NetView>();
    ReadAuthoredFields(*awake, Json::parse(R"({"viewId": 7})"), refs);
    GameObject& b = scene.CreateGameObject("Hidden");
    // Switched off before the view is added, so closing the scope does not wake it.
    b.SetActive(false);
    sleeping = &b.AddComponent<NetView>();
    ReadAuthoredFields(*sleeping, Json::parse(R"({"viewId": 8})"), refs);
  }
  EXPECT_EQ(objects().Find(7), awake);
  EXPECT_EQ(objects().Find(8), sleeping);  // never active, so never awake: found by its id
  // The lobby, the tool and the two authored views.
  EXPECT_EQ(objects().Views().size(), 4u);

  GameObject& c = scene.CreateGameObject("Misfiled");
  {
    Scene::LoadingScope loading(scene);
    // Reading the field does not go through SetViewId, so the range is checked when the view
    // registers. The bad id is logged and the view stays out of the table.
    ReadAuthoredFields(c.AddComponent<NetView>(), Json::parse(R"({"viewId": 3005})"), refs);
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "'Misfiled' has the authored view id 3005; scene objects take ids from 1 to 999"));
  EXPECT_EQ(objects().Find(3005), nullptr);
}

TEST_F(LocalViewTest, ARoomOfOneSpawnsAndDestroysLocally) {
  PrefabShelf shelf(runtime);
  BuildTestPrefabs(shelf);
  objects().SetPrefabSource(shelf.Source());
  // Without a session the spawn is made at once. Actor 1's first id is 1 * 1000 + 1 = 1001 and the
  // next spawn gets 1002.
  GameObject* crate = objects().Spawn("Prefabs/Crate", {1.f, 2.f, 3.f}, glm::quat(1.f, 0.f, 0.f, 0.f), 4,
                                      {Value(std::int32_t{12})});
  ASSERT_NE(crate, nullptr);
  NetView& view = *crate->GetComponent<NetView>();
  EXPECT_EQ(view.ViewId(), 1001);
  EXPECT_TRUE(view.IsMine());
  EXPECT_EQ(crate->GetTransform().Position(), glm::vec3(1.f, 2.f, 3.f));
  // Written by the crate as it wakes, so the id, the owner, group 4 and the argument 12 must be
  // set before Awake runs.
  EXPECT_EQ(journal(), (std::vector<std::string>{"awake 1001 owner 1 group 4 12"}));
  EXPECT_EQ(objects().Spawn("Prefabs/Crate", {}, {})->GetComponent<NetView>()->ViewId(), 1002);

  EXPECT_TRUE(objects().Destroy(*crate));
  // The view leaves the table at once, before any frame has run.
  EXPECT_EQ(objects().Find(1001), nullptr);
  // Tools is a plain parent object without a view, so there is nothing to destroy over the network
  // and the call is refused.
  EXPECT_FALSE(objects().Destroy(*runtime.ActiveScene().Find("Tools")));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Networked destroy of 'Tools' not done: it has no NetView"));
  runtime.Frame(1.f / 60.f);
  // The second crate, 1002, is the one left after the frame.
  EXPECT_EQ(runtime.ActiveScene().FindObjectsOfType<TransformSync>().size(), 1u);
}

TEST_F(LocalViewTest, SpawnsThatCannotBeMadeSayWhy) {
  PrefabShelf shelf(runtime);
  BuildTestPrefabs(shelf);
  objects().SetPrefabSource(shelf.Source());
  struct Case {
    const char* path;
    const char* reason;
  };
  // A path with "..", a leading slash, an empty segment or no text is refused for its form, with a
  // different reason from a well-formed path that no prefab has.
  const Case cases[] = {
      {"Prefabs/Missing", "Spawn of 'Prefabs/Missing' not made: no prefab has that path"},
      {"Prefabs/NoView", "Spawn of 'Prefabs/NoView' not made: the prefab has no NetView on its root"},
      {"../Prefabs/Crate", "Spawn of '../Prefabs/Crate' not made: that is not a prefab path"},
      {"/etc/passwd", "Spawn of '/etc/passwd' not made: that is not a prefab path"},
      {"Prefabs//Crate", "Spawn of 'Prefabs//Crate' not made: that is not a prefab path"},
      {"", "Spawn of '' not made: that is not a prefab path"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(objects().Spawn(c.path, {}, {}), nullptr) << c.path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.reason;
  }
  // Crates write to the journal when they wake, so an empty journal shows that no copy was made
  // and then thrown away.
  EXPECT_TRUE(journal().empty());
}

TEST_F(LocalViewTest, SpawnsRefuseAPoseThatIsNotFiniteOrNotTurnedByAUnitQuaternion) {
  PrefabShelf shelf(runtime);
  BuildTestPrefabs(shelf);
  objects().SetPrefabSource(shelf.Source());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    glm::vec3 position;
    glm::quat rotation;
    const char* reason;
  };
  // The quaternion (1, 1, 0, 0) has length 1.414, so being finite is not enough. The 2e19 case is
  // finite too, but its squared length overflows to infinity.
  const Case cases[] = {
      {{nan, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f), "the position is not finite"},
      {{0.f, 0.f, -inf}, glm::quat(1.f, 0.f, 0.f, 0.f), "the position is not finite"},
      {{}, glm::quat(nan, 0.f, 0.f, 0.f), "the rotation is not a unit quaternion"},
      {{}, glm::quat(2e19f, 0.f, 0.f, 0.f), "the rotation is not a unit quaternion"},
      {{}, glm::quat(1.f, 1.f, 0.f, 0.f), "the rotation is not a unit quaternion"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_EQ(objects().Spawn("Prefabs/Crate", c.position, c.rotation), nullptr) << c.reason;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, Format("Spawn of 'Prefabs/Crate' not made: {0}", c.reason)))
        << c.reason;
  }
  EXPECT_TRUE(journal().empty());
  // {} is all zeros in glm and means "not turned"; float drift off unit length is fine.
  GameObject* plain = objects().Spawn("Prefabs/Crate", {}, {});
  ASSERT_NE(plain, nullptr);
  // The zero rotation must become the identity and not be stored as it is, since a zero quaternion
  // describes no rotation.
  EXPECT_EQ(plain->GetTransform().Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
  // A length of 1.001 is within the tolerance.
  EXPECT_NE(objects().Spawn("Prefabs/Crate", {}, glm::quat(1.001f, 0.f, 0.f, 0.f)), nullptr);
}

TEST(OfflineSessionView, EveryCallForThisPeerRunsHereAndNothingTravels) {
  Runtime runtime{"offline"};
  LogCapture log(runtime.Log());
  NetSession session(runtime.Log(), nullptr);
  runtime.AddSystem(session);
  NetObjects& objects = NetObjects::For(runtime);
  // From here the session decides whether this peer is in a room; an object table with no session
  // counts as a room of one from the start.
  objects.Bind(session);
  PrefabShelf shelf(runtime);
  BuildTestPrefabs(shelf);
  objects.SetPrefabSource(shelf.Source());
  {
    Runtime::Scope scope(runtime);
    BuildTestScene(runtime.ActiveScene());
  }
  NetView& lobby = *objects.Find(kLobbyView);

  // Outside a room nothing is sent and nothing runs.
  EXPECT_FALSE(lobby.Rpc(&Recorder::Note, NetTarget::All, 1));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "RPC \"Note\" on view 1 not sent: not in a room"));
  EXPECT_EQ(objects.Spawn("Prefabs/Crate", {}, {}), nullptr);
  EXPECT_TRUE(JournalOf(runtime).empty());

  session.StartOffline();
  ASSERT_TRUE(session.CreateRoom("solo"));
  runtime.Frame(1.f / 60.f);
  EXPECT_TRUE(objects.IsLocalOnly());
  EXPECT_TRUE(objects.IsHost());
  EXPECT_TRUE(lobby.IsMine());
  lobby.Rpc(&Recorder::Note, NetTarget::All, 2);
  // Leaves no entry: in a room of one there are no others, so the expected journal goes from 2
  // straight to 4.
  lobby.Rpc(&Recorder::Note, NetTarget::Others, 3);
  lobby.Rpc(&Recorder::HostOnly, NetTarget::Host, 4);
  lobby.Rpc(&Recorder::Note, NetTarget::AllBuffered, 5);
  GameObject* crate = objects.Spawn("Prefabs/Crate", {}, {});
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(JournalOf(runtime),
            (std::vector<std::string>{"1:2@1", "1:host 4@1", "1:5@1", "awake 1001 owner 1 group 0"}));
  runtime.Run(5, 1.f / 60.f);
  EXPECT_EQ(JournalOf(runtime).size(), 4u);  // no second copy arrives later

  // Leaving the room takes its spawned objects with it.
  session.LeaveRoom();
  runtime.Run(2, 1.f / 60.f);
  EXPECT_EQ(objects.Find(1001), nullptr);
  EXPECT_EQ(runtime.ActiveScene().FindObjectOfType<TransformSync>(), nullptr);

  // Leave and open again in one frame, as a restart does: the old room's leave, heard a frame
  // later, takes only the old room's objects.
  ASSERT_TRUE(session.CreateRoom("solo"));
  runtime.Run(1, 1.f / 60.f);
  GameObject* old = objects.Spawn("Prefabs/Crate", {}, {});
  ASSERT_NE(old, nullptr);
  // The ids are kept as plain numbers because the old object will be gone when they are compared.
  const std::int32_t oldId = old->GetComponent<NetView>()->ViewId();
  ASSERT_TRUE(session.LeaveRoom());
  // No frame runs between leaving and creating, so the notice of the old room's leave is still
  // waiting when the new room's crate is spawned.
  ASSERT_TRUE(session.CreateRoom("again"));
  GameObject* fresh = objects.Spawn("Prefabs/Crate", {}, {});
  ASSERT_NE(fresh, nullptr);
  const std::int32_t freshId = fresh->GetComponent<NetView>()->ViewId();
  // Gives null once the object is destroyed, so the check after the frames does not touch a dead
  // pointer.
  const Ref<GameObject> kept(fresh);
  runtime.Run(2, 1.f / 60.f);
  EXPECT_EQ(objects.Find(oldId), nullptr);
  EXPECT_NE(kept.Get(), nullptr) << "the new room's crate was destroyed";
  // The id must lead to the same crate, not merely to some view that has taken the number.
  if (NetView* view = objects.Find(freshId)) {
    EXPECT_EQ(&view->GetGameObject(), kept.Get());
    EXPECT_EQ(view->OwnerActor(), 1);
  } else {
    ADD_FAILURE() << "view " << freshId << " is gone";
  }
  GameObject* next = objects.Spawn("Prefabs/Crate", {}, {});
  EXPECT_NE(next, nullptr);
  if (next) {
    // The late leave must not start the numbering over either, or the next spawn would claim the
    // id of a crate that is still alive.
    EXPECT_NE(next->GetComponent<NetView>()->ViewId(), freshId);
  }
  // The session is declared after the runtime and is destroyed before it, so the object table and
  // the system list must both let go of it first.
  objects.Unbind();
  runtime.RemoveSystem(session);
}

}  // namespace
}  // namespace sh::test
