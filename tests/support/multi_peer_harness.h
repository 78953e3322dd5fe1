#pragma once
// The multi-peer harness: N peers in one process, each a Runtime with its own scene (built by the
// same function on every peer, as if each loaded the same scene file), its own prefab templates,
// its own NetSession and NetObjects, and a capture of its log. By default the sessions meet in an
// in-memory room server and the harness steps every peer once per frame, in order, with a fixed
// frame delta: the same run gives the same order every time. With a real transport and a server
// address the same peers meet on a real server; then waits pace themselves against the network.
//
// Peer 0 creates the room and is its first host; the others join in order. Join() adds a late
// joiner. Find "the same object" on every peer by view id or by scene path.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/net/in_memory_network.h"
#include "platform/net/net_session.h"
#include "platform/netview/net_objects.h"
#include "support/counting_transport.h"
#include "support/prefab_shelf.h"

namespace sh::test {

using SceneBuilder = std::function<void(Scene& scene)>;
using PrefabBuilder = std::function<void(PrefabShelf& shelf)>;
using TransportFactory = std::function<std::unique_ptr<NetTransport>(const std::string& label)>;

struct HarnessOptions {
  int peers = 2;
  float frameDelta = 1.f / 60.f;
  std::string roomName = "harness";
  std::int32_t maxPlayers = 8;
  SceneBuilder buildScene;
  PrefabBuilder buildPrefabs;
  // Or: every peer loads the packaged scene `sceneName` from the assets folder `assetsRoot`, and
  // spawns prefabs from the same folder. Every peer knows the game's classes (RegisterGameClasses);
  // `registerClasses` adds the test's own.
  std::filesystem::path assetsRoot;
  std::string sceneName;
  std::function<void(Runtime& runtime)> registerClasses;
  // One peer in an offline room of one (no server at all).
  bool offline = false;
  // False: peer 0 joins a room that someone else (another process) has made, like the rest.
  bool createRoom = true;
  // A real network: how to make a transport, and the server's address. Empty: the in-memory server.
  TransportFactory makeTransport;
  std::string serverAddress;
  // How long a wait lets the real network work between two frames (the in-memory server needs none).
  std::chrono::microseconds networkPause{0};
  // Frames a peer may take to connect and enter the room.
  int joinFrameBudget = 600;
};

class Peer {
 public:
  Peer(int index, const HarnessOptions& options, std::unique_ptr<NetTransport> transport);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  int Index() const { return index_; }
  Runtime& GetRuntime() { return *runtime_; }
  Scene& GetScene() { return runtime_->ActiveScene(); }
  NetSession& Session() { return *session_; }
  NetObjects& Objects() { return NetObjects::For(*runtime_); }
  PrefabShelf& Prefabs() { return *prefabs_; }
  LogCapture& Logged() { return *log_; }
  // The traffic through this peer's transport (null offline).
  const TrafficCounts* Traffic() const { return counter_ ? &counter_->Counts() : nullptr; }
  void ResetTraffic() {
    if (counter_) counter_->ResetCounts();
  }

  std::int32_t Actor() const { return session_->LocalPlayer().actorNumber; }
  bool InRoom() const { return session_->InRoom(); }

  NetView* FindView(std::int32_t viewId) { return Objects().Find(viewId); }
  template <typename T>
  T* FindByView(std::int32_t viewId) {
    NetView* view = FindView(viewId);
    return view ? view->GetComponent<T>() : nullptr;
  }
  // By scene path ("Lobby" or "House/Kitchen/Door1"); active objects only.
  GameObject* FindByPath(std::string_view path) { return GetScene().Find(path); }

  void Frame(float delta) { runtime_->Frame(delta); }
  // Why the scene file did not load (empty when it did, or when the scene is built in code).
  const std::string& SceneError() const { return sceneError_; }

 private:
  void LoadSceneFile(const HarnessOptions& options);

  int index_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<PrefabShelf> prefabs_;
  CountingTransport* counter_ = nullptr;  // owned by the session
  std::unique_ptr<NetSession> session_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<SceneManager> scenes_;
  std::string sceneError_;
};

class MultiPeerHarness {
 public:
  explicit MultiPeerHarness(HarnessOptions options);
  ~MultiPeerHarness();
  MultiPeerHarness(const MultiPeerHarness&) = delete;
  MultiPeerHarness& operator=(const MultiPeerHarness&) = delete;

  // Connects every peer and gathers them in the room; false (see Error) when one did not get in.
  bool Start();
  // A peer that joins the running room now; check InRoom() (and Error) on the result.
  Peer& Join();
  // The peer's session disconnects (so it leaves the room); every other peer hears of it before this
  // returns. The peer stays in the list, out of the room and off the server. False when it was not
  // in the room or the others did not hear of it in time.
  bool Leave(int index);
  const std::string& Error() const { return error_; }

  int Count() const { return static_cast<int>(peers_.size()); }
  Peer& operator[](int index) { return *peers_.at(static_cast<std::size_t>(index)); }
  float FrameDelta() const { return options_.frameDelta; }

  // One frame of every peer, in peer order.
  void Frame();
  void RunFrames(int frames);
  void RunSeconds(float seconds);
  // Frames until `done` holds (checked before each frame); false when `maxFrames` pass first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  // The view with this id on each peer, in peer order (null where a peer has none).
  std::vector<NetView*> FindOnEach(std::int32_t viewId);
  template <typename T>
  std::vector<T*> FindOnEach(std::int32_t viewId) {
    std::vector<T*> out;
    for (NetView* view : FindOnEach(viewId)) out.push_back(view ? view->GetComponent<T>() : nullptr);
    return out;
  }
  std::vector<GameObject*> FindOnEach(std::string_view path);

  // The in-memory room server's own log (empty on a real server).
  LogCapture& ServerLogged() { return *serverCapture_; }
  InMemoryNetwork* Network() { return network_.get(); }

 private:
  Peer& AddPeer();
  bool Enter(Peer& peer, bool create);
  bool EveryoneSees(std::int32_t actor);

  HarnessOptions options_;
  Log serverLog_;
  std::unique_ptr<LogCapture> serverCapture_;
  std::unique_ptr<InMemoryNetwork> network_;
  std::vector<std::unique_ptr<Peer>> peers_;
  std::string error_;
};

}  // namespace sh::test
