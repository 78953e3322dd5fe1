/*
 * Builds a scene in code, steps it for a set number of frames and returns how many log messages
 * arrived meanwhile. The ghost moves inside a routine, while each lamp measures its distance to
 * the ghost in Update and starts a routine of its own when it is close. A run counter and a
 * network room join in only when the options name a folder or a server. The lobby registers its
 * session with the runtime, so it is torn down before the function returns.
 */
#include "app/kernel_demo.h"

#include <chrono>
#include <optional>
#include <thread>

#include <glm/geometric.hpp>

#include "platform/core/math.h"
#include "platform/net/enet_transport.h"
#include "platform/prefs/prefs_store.h"
#include "server/local_server_fallback.h"

namespace sh::app {

namespace {

// Flickers while the ghost is near; a routine per flicker burst.
class FlickeringLight : public Behaviour {
  SH_CLASS_INLINE(FlickeringLight, Behaviour)
  bool on = true;
  Ref<Transform> ghost;

  // Flips the light `flickers` times with a random pause after each flip, so a burst of 3 lasts
  // roughly 0.15 to 0.6 s.
  Routine Burst(int flickers) {
    GetRuntime().Log().Info("[{0}] light '{1}' starts to flicker", GetRuntime().Time().FrameCount(), Name());
    for (int i = 0; i < flickers; ++i) {
      on = !on;
      co_await WaitSeconds(GetRuntime().Random().RangeInclusive(0.05f, 0.2f));
    }
    // An odd count ends on dark: 3 flips from lit give off, on, off. Setting the light here makes
    // every finished burst end lit.
    on = true;
    GetRuntime().Log().Info("[{0}] light '{1}' is steady again", GetRuntime().Time().FrameCount(), Name());
  }

 protected:
  void Update() override {
    // One burst at a time: without this check a near ghost would start another routine each frame,
    // all flipping the same flag.
    if (!ghost || burst_.IsRunning()) return;
    // The lamps hang 1.5 above the ghost's path, so a distance of 2 means about 1.3 along the
    // ground.
    if (glm::distance(ghost->Position(), GetTransform().Position()) < 2.f) {
      burst_ = StartRoutine(Burst(GetRuntime().Random().RangeInclusive(3, 6)));
    }
  }

 private:
  RoutineHandle burst_;
};

// Walks between waypoints, pausing at each.
class WanderingGhost : public Behaviour {
  SH_CLASS_INLINE(WanderingGhost, Behaviour)
  std::vector<glm::vec3> waypoints;
  float speed = 1.5f;

 protected:
  void Start() override { StartRoutine(Roam()); }

 private:
  Routine Roam() {
    // Circles the list endlessly, so `waypoints` must hold at least one point when the routine
    // begins.
    for (std::size_t next = 0;; next = (next + 1) % waypoints.size()) {
      const glm::vec3 target = waypoints[next];
      // The condition does the walking: each evaluation moves the ghost one step and then tests
      // for arrival. At 1.5 a second and 1/60 s frames a step is 0.025, so a side of 4 takes about
      // 160.
      co_await WaitUntil([this, target] {
        Transform& t = GetTransform();
        t.SetPosition(math::MoveTowards(t.Position(), target, speed * GetRuntime().Time().DeltaTime()));
        return glm::distance(t.Position(), target) < 1e-3f;
      });
      GetRuntime().Log().Info("[{0}] ghost reached {1}", GetRuntime().Time().FrameCount(), target);
      co_await WaitSeconds(0.5f);
    }
  }
};

constexpr std::string_view kDemoRoom = "KernelDemo";
constexpr std::string_view kLocalServer = "127.0.0.1:27960";

void CountRun(Runtime& runtime, const std::filesystem::path& folder) {
  PrefsStore prefs(runtime, folder);
  const int runs = prefs.GetInt("KernelDemoRuns") + 1;
  prefs.SetInt("KernelDemoRuns", runs);
  runtime.Log().Info("Kernel demo run {0}; preferences in {1}", runs, prefs.DatabasePath().string());
}

// Meets other copies of the demo in one room of the server.
class DemoLobby {
 public:
  DemoLobby(Runtime& runtime, const std::string& server)
      : runtime_(runtime),
        session_(runtime.Log(), MakeEnetTransport(EnetTransportOptions{1500})),
        fallback_(session_, runtime.Log(), std::string(kLocalServer)) {
    Log& log = runtime.Log();
    session_.SetNickname("demo");
    // Joining comes first; if it fails, the room is created. The first copy of the demo thus opens
    // the room that later ones join.
    session_.onConnected.Add([this] { session_.JoinRoom(kDemoRoom); });
    session_.onJoinRoomFailed.Add([this](NetErrorCode, const std::string&) { session_.CreateRoom(kDemoRoom); });
    session_.onRoomJoined.Add([this, &log](const std::string& room) {
      log.Info("Joined room {0} as actor {1}; {2} here", room, session_.LocalPlayer().actorNumber,
               static_cast<int>(session_.Players().size()));
    });
    session_.onPlayerEntered.Add([&log](const NetPlayer& p) { log.Info("Actor {0} entered the room", p.actorNumber); });
    session_.onPlayerLeft.Add([&log](const NetPlayer& p) { log.Info("Actor {0} left the room", p.actorNumber); });
    runtime.AddSystem(session_);
    runtime.AddSystem(fallback_);
    // Connects last, when the handlers and both systems are in place, so no early event is missed.
    fallback_.Connect(server);
  }
  ~DemoLobby() {
    // The runtime lets go of both systems before the members are destroyed, so it never steps a
    // dead one.
    runtime_.RemoveSystem(fallback_);
    runtime_.RemoveSystem(session_);
    session_.Disconnect();
  }

 private:
  Runtime& runtime_;
  NetSession session_;
  LocalServerFallback fallback_;
};

}  // namespace

int RunKernelDemo(Runtime& runtime, const KernelDemoOptions& options) {
  int lines = 0;
  // Subscribed before the scene is built, so messages from the setup count too.
  const auto id = runtime.Log().Subscribe([&lines](const LogMessage&) { ++lines; });
  // The same seed repeats the same flicker counts and pauses.
  runtime.Random().InitState(options.seed);
  Scene& scene = runtime.ReplaceScene("KernelDemo");

  GameObject& house = scene.CreateGameObject("House");
  GameObject& ghostObject = scene.CreateGameObject("Ghost", &house.GetTransform());
  auto& ghost = ghostObject.AddComponent<WanderingGhost>();
  ghost.waypoints = {{4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}};
  for (std::size_t i = 0; i < ghost.waypoints.size(); ++i) {
    const glm::vec3 at = ghost.waypoints[i];
    GameObject& lamp = scene.CreateGameObject("Lamp" + std::to_string(i + 1), &house.GetTransform());
    lamp.GetTransform().SetPosition(at + glm::vec3(0, 1.5f, 0));
    lamp.AddComponent<FlickeringLight>().ghost = &ghostObject.GetTransform();
  }

  if (!options.dataFolder.empty()) CountRun(runtime, options.dataFolder);
  std::optional<DemoLobby> lobby;
  if (!options.server.empty()) lobby.emplace(runtime, options.server);

  runtime.Log().Info("Kernel demo: {0} frames of {1} s", options.frames, options.frameDelta);
  for (int i = 0; i < options.frames; ++i) {
    runtime.Frame(options.frameDelta);
    if (lobby) std::this_thread::sleep_for(std::chrono::duration<float>(options.frameDelta));
  }
  // Closed while the counter still listens, so messages from leaving count as well.
  lobby.reset();
  runtime.Log().Info("Kernel demo done after {0} s of game time", static_cast<float>(runtime.Time().Time()));
  // The subscriber refers to the local `lines`, so it must go before the function returns.
  runtime.Log().Unsubscribe(id);
  return lines;
}

}  // namespace sh::app
