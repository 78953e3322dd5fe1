// THE EXAMPLE GAME BEHAVIOUR: the shape every game behaviour copies. A door that any player opens:
//   - an authored field   (openSeconds: read from the scene file, copied by Instantiate)
//   - an injected service (sounds: a Ref<T> field that the scene's Injector fills)
//   - a remote-callable method (SyncOpen: sent through the object's NetView to every peer)
//   - a routine           (Swing: the timed opening, started by the remote call)
// In the game the class sits in its subsystem's header and .cpp, and its subsystem's
// Register<Subsystem>Classes, called from RegisterGameClasses, registers it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_classes.h"
#include "core/injector.h"
#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"
#include "platform/netview/net_view.h"
#include "platform/reflect/json.h"

namespace example {

// A scene service: what the bootstrap registers in the scene's Injector.
class DoorSounds : public sh::Behaviour {
  SH_CLASS(DoorSounds, sh::Behaviour)

  std::vector<std::string> played;
  void Play(const std::string& clip) { played.push_back(clip); }
};
SH_DESCRIBE(DoorSounds) {}

class ExampleDoor : public sh::Behaviour {
  SH_CLASS(ExampleDoor, sh::Behaviour)  // what follows the macro is public

  // Authored.
  float openSeconds = 0.5f;
  // Injected: engine objects are Ref<T>, which reads null once the service is destroyed.
  sh::Ref<DoorSounds> sounds;

  bool IsOpen() const { return open_; }
  int OpenedBy() const { return openedBy_; }

  // A player's tap: every peer opens the door, this one at once (All runs the local copy in Rpc).
  bool Interact() { return view_ && view_->Rpc(&ExampleDoor::SyncOpen, sh::NetTarget::All); }

  // Remote-callable: a non-const member, not overloaded, with wire-value parameters (none here) and
  // an optional trailing CallInfo that says who sent it.
  void SyncOpen(const sh::CallInfo& call) {
    if (open_ || swing_) return;  // a handle tests true while its routine still runs
    openedBy_ = call.senderActor;
    swing_ = StartRoutine(Swing());
  }

 protected:
  void Awake() override { view_ = GetComponent<sh::NetView>(); }

 private:
  sh::Routine Swing() {
    if (sounds) sounds->Play("OpenDoor");
    co_await sh::WaitSeconds(openSeconds);
    open_ = true;
  }

  sh::Ref<sh::NetView> view_;
  sh::RoutineHandle swing_;
  bool open_ = false;
  int openedBy_ = 0;
};

// In the door's .cpp: each member named once.
SH_DESCRIBE(ExampleDoor) {
  SH_FIELD(openSeconds);
  SH_INJECT(sounds);
  SH_METHOD(SyncOpen);
}

}  // namespace example

namespace {

using example::DoorSounds;
using example::ExampleDoor;

class NoReferences final : public sh::ReadContext {
 public:
  void ResolveReference(const sh::Json&, const sh::ClassDescription&,
                        std::function<void(sh::Reflected*)> assign) override {
    assign(nullptr);
  }
};

constexpr float kFrame = 0.05f;

TEST(ExampleBehaviour, AuthoredInjectedRemoteCalledAndTimed) {
  sh::Runtime runtime("example");
  sh::LogCapture capture(runtime.Log());
  RegisterGameClasses(runtime.Classes());
  runtime.Classes().Register<ExampleDoor>();  // in the game: a line in its subsystem's list
  sh::Scene& scene = runtime.ActiveScene();

  // What the scene file gives: the door with its authored field, on an object with a view.
  sh::GameObject& object = scene.CreateGameObject("FrontDoor");
  object.AddComponent<sh::NetView>().SetViewId(4);
  auto* door = static_cast<ExampleDoor*>(object.AddComponent(*runtime.Classes().Find("ExampleDoor")));
  ASSERT_NE(door, nullptr);
  NoReferences refs;
  sh::ReadAuthoredFields(*door, sh::Json::parse(R"({"openSeconds": 0.25})"), refs);
  EXPECT_EQ(door->openSeconds, 0.25f);

  // What the scene's bootstrap does: register the services, then fill the marked fields.
  DoorSounds& sounds = scene.CreateGameObject("Sounds").AddComponent<DoorSounds>();
  Injection::Injector injector(&runtime.Log());
  injector.Add(&sounds);
  injector.Inject(door);
  EXPECT_EQ(door->sounds.Get(), &sounds);

  // A tap: the remote call runs here at once (a room of one), and the routine opens the door.
  ASSERT_TRUE(door->Interact());
  EXPECT_EQ(door->OpenedBy(), 1);
  EXPECT_EQ(sounds.played, std::vector<std::string>{"OpenDoor"});
  EXPECT_FALSE(door->IsOpen());
  door->Interact();  // a second tap while it swings changes nothing
  runtime.Run(4, kFrame);
  EXPECT_FALSE(door->IsOpen()) << "0.2 s of 0.25 s";
  runtime.Frame(kFrame);
  EXPECT_TRUE(door->IsOpen());
  EXPECT_EQ(sounds.played, std::vector<std::string>{"OpenDoor"});

  EXPECT_TRUE(capture.Messages().empty()) << capture.Messages().front().text;
}

TEST(GameClasses, TheGameListHoldsTheEngineComponentsDataFilesName) {
  sh::ClassRegistry classes;
  RegisterGameClasses(classes);
  RegisterGameClasses(classes);  // the harness and a test may both call it
  for (const char* name : {"Transform", "NetView", "TransformSync"}) {
    SCOPED_TRACE(name);
    const sh::ClassDescription* found = classes.Find(name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), name);
  }
}

}  // namespace
