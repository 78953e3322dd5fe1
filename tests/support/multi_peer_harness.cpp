/*
 * Builds several game peers in one process, each with its own runtime, log capture and net
 * session, and steps them together. The constructor builds the peers and their scenes, but they
 * join no room until Start passes them one at a time through Enter. Enter, Join and Leave wait by
 * running whole frames of all peers, so the others keep answering while one connects. Failures
 * while loading or joining are kept as text, not thrown, and surface through a false result and
 * error_.
 */
#include "support/multi_peer_harness.h"

#include <cstdlib>
#include <thread>

#include "core/game_classes.h"
#include "platform/core/format.h"

namespace sh::test {

namespace {

// SH_HARNESS_ECHO=1 copies every peer's log to stderr, each line led by the peer's name.
bool EchoLogs() {
  const char* echo = std::getenv("SH_HARNESS_ECHO");
  // Unset, empty and exactly "0" mean off; any other value, even "false", turns the echo on.
  return echo && *echo && std::string_view(echo) != "0";
}

}  // namespace

// ---- Peer

Peer::Peer(int index, const HarnessOptions& options, std::unique_ptr<NetTransport> transport)
    : index_(index),
      runtime_(std::make_unique<Runtime>(Format("peer{0}", index),
                                         0x5eed0000u + static_cast<std::uint32_t>(index))) {
  Runtime::Scope scope(*runtime_);
  RegisterGameClasses(runtime_->Classes());
  // Attached before the prefabs, session and scene are made, so that what they log while being
  // built is captured.
  log_ = std::make_unique<LogCapture>(runtime_->Log());
  if (EchoLogs()) {
    runtime_->Log().SetEcho(true);
    runtime_->Log().SetEchoPrefix(Format("[peer{0}] ", index));
  }
  prefabs_ = std::make_unique<PrefabShelf>(*runtime_);
  if (options.buildPrefabs) options.buildPrefabs(*prefabs_);

  // Stays null when the peer was given no transport, as in an offline harness; the session is then
  // built without one.
  std::unique_ptr<NetTransport> counted;
  if (transport) {
    auto counting = std::make_unique<CountingTransport>(std::move(transport));
    // The raw pointer is taken before ownership moves on to the session, so the counts can still
    // be read; it is good only as long as the session keeps the transport.
    counter_ = counting.get();
    counted = std::move(counting);
  }
  session_ = std::make_unique<NetSession>(runtime_->Log(), std::move(counted));
  session_->SetNickname(Format("peer{0}", index));
  runtime_->AddSystem(*session_);
  NetObjects& objects = NetObjects::For(*runtime_);
  objects.Bind(*session_);
  objects.SetPrefabSource(prefabs_->Source());

  // An assets root selects the scene file. buildScene is then not called, and registerClasses is
  // called only on this path.
  if (!options.assetsRoot.empty()) {
    LoadSceneFile(options);
    return;
  }
  Scene& scene = runtime_->ReplaceScene(options.roomName);
  Scene::LoadingScope loading(scene);  // like a loader: Awake once the whole scene exists
  if (options.buildScene) options.buildScene(scene);
}

void Peer::LoadSceneFile(const HarnessOptions& options) {
  // Runs before the scene loads, so classes or saved data the hook sets up are there when the
  // scene's objects are made; BotTeam writes its characters here.
  if (options.registerClasses) options.registerClasses(*runtime_);
  assets_ = std::make_unique<AssetStore>(*runtime_, options.assetsRoot);
  RegisterGameLoaders(*assets_);  // scene files name clips and textures
  scenes_ = std::make_unique<SceneManager>(*runtime_, *assets_);
  // Without a prefab builder the shelf set as source in the constructor would have nothing from
  // the caller, so prefabs are loaded by path from the asset store instead.
  if (!options.buildPrefabs) {
    AssetStore* store = assets_.get();
    NetObjects::For(*runtime_).SetPrefabSource(
        [store](std::string_view path) -> const GameObject* { return store->Load<GameObject>(path); });
  }
  // A constructor has no result to return, so the failure is kept for Enter to report. The text
  // must not stay empty, since an empty sceneError_ means the scene loaded.
  if (!scenes_->LoadScene(options.sceneName, &sceneError_) && sceneError_.empty())
    sceneError_ = "scene " + options.sceneName + " did not load";
}

Peer::~Peer() {
  Runtime::Scope scope(*runtime_);
  // The session is unbound and taken out of the runtime while both still exist, because the
  // runtime was given only a reference to it.
  NetObjects::For(*runtime_).Unbind();
  runtime_->RemoveSystem(*session_);
  // The stores go before their runtime, the scene's objects with the runtime.
  scenes_.reset();
  assets_.reset();
}

// ---- MultiPeerHarness

MultiPeerHarness::MultiPeerHarness(HarnessOptions options) : options_(std::move(options)) {
  serverCapture_ = std::make_unique<LogCapture>(serverLog_);
  // Offline peers and peers with a caller's transport need no in-memory server; network_ then
  // stays null, which AddPeer and Frame test for.
  if (!options_.offline && !options_.makeTransport) {
    network_ = std::make_unique<InMemoryNetwork>(serverLog_);
    if (EchoLogs()) {
      serverLog_.SetEcho(true);
      serverLog_.SetEchoPrefix("[server] ");
    }
  }
  for (int i = 0; i < options_.peers; ++i) AddPeer();
}

MultiPeerHarness::~MultiPeerHarness() {
  peers_.clear();  // sessions close their links while the in-memory server still exists
  network_.reset();
}

Peer& MultiPeerHarness::AddPeer() {
  // Taken before the peer is added, so a peer's index is also its position in peers_.
  const int index = Count();
  std::unique_ptr<NetTransport> transport;
  const std::string label = Format("peer{0}", index);
  // The caller's transport wins over the in-memory one; with neither, the peer gets null.
  if (options_.makeTransport) {
    transport = options_.makeTransport(label);
  } else if (network_) {
    transport = network_->MakeTransport(label);
  }
  peers_.push_back(std::make_unique<Peer>(index, options_, std::move(transport)));
  return *peers_.back();
}

bool MultiPeerHarness::Start() {
  if (options_.offline && options_.peers != 1) {
    error_ = "an offline harness has exactly one peer";
    return false;
  }
  // One at a time, so that peer 0 has opened the room before peer 1 asks to join. With createRoom
  // off, peer 0 joins as well and the room must already exist.
  for (int i = 0; i < Count(); ++i) {
    if (!Enter((*this)[i], i == 0 && options_.createRoom)) return false;
  }
  return true;
}

Peer& MultiPeerHarness::Join() {
  Peer& peer = AddPeer();
  // The peer is returned and stays in the harness even if it could not enter; error_ then holds
  // the reason.
  Enter(peer, false);
  return peer;
}

bool MultiPeerHarness::Enter(Peer& peer, bool create) {
  if (!peer.SceneError().empty()) {
    error_ = Format("peer{0}: {1}", peer.Index(), peer.SceneError());
    return false;
  }
  NetSession& session = peer.Session();
  if (options_.offline) {
    // Offline the `create` argument plays no part: the single peer opens its own room and there is
    // nobody to wait for.
    session.StartOffline();
    session.CreateRoom(options_.roomName);
    if (!RunUntil([&] { return session.InRoom(); }, options_.joinFrameBudget)) {
      error_ = "the offline room did not open";
      return false;
    }
    return true;
  }
  const std::string address = options_.serverAddress.empty() ? "memory" : options_.serverAddress;
  // Connecting, entering the room and being seen by the others each get the full joinFrameBudget,
  // so one entry may take up to three times that many frames.
  if (!session.Connect(address) ||
      !RunUntil([&] { return session.IsConnected(); }, options_.joinFrameBudget)) {
    error_ = Format("peer{0} did not connect to {1}", peer.Index(), address);
    return false;
  }
  RoomOptions room;
  room.maxPlayers = options_.maxPlayers;
  const bool asked =
      create ? session.CreateRoom(options_.roomName, room) : session.JoinRoom(options_.roomName);
  // A request refused at once fails here without running any frames.
  if (!asked || !RunUntil([&] { return session.InRoom(); }, options_.joinFrameBudget)) {
    error_ = Format("peer{0} did not get into room \"{1}\"", peer.Index(), options_.roomName);
    return false;
  }
  const std::int32_t actor = peer.Actor();
  // Waiting for the others as well means that a test starts with player lists that agree.
  if (!RunUntil([&] { return EveryoneSees(actor); }, options_.joinFrameBudget)) {
    error_ = Format("not every peer saw actor {0} arrive", actor);
    return false;
  }
  return true;
}

bool MultiPeerHarness::EveryoneSees(std::int32_t actor) {
  for (auto& p : peers_) {
    // Peers outside a room are passed over. While peer 1 of 4 enters during Start, only peers 0
    // and 1 are checked, as the rest have yet to join.
    if (p->InRoom() && !p->Session().FindPlayer(actor)) return false;
  }
  return true;
}

bool MultiPeerHarness::Leave(int index) {
  Peer& leaver = (*this)[index];
  // Read while the leaver is still in the room; the wait below looks for this number in the other
  // peers' player lists.
  const std::int32_t actor = leaver.Actor();
  if (!leaver.Session().InRoom()) return false;
  // The peer only disconnects and keeps its place in peers_, so the other peers' indices do not
  // shift.
  leaver.Session().Disconnect();
  return RunUntil(
      [&] {
        for (auto& p : peers_) {
          if (p.get() != &leaver && p->InRoom() && p->Session().FindPlayer(actor)) return false;
        }
        return true;
      },
      options_.joinFrameBudget);
}

void MultiPeerHarness::Frame() {
  // The server clock moves once per frame, before any peer runs, so all peers run against the same
  // server time.
  if (network_) network_->AdvanceTime(options_.frameDelta);
  for (auto& p : peers_) p->Frame(options_.frameDelta);
  // This is wall-clock time, for transports that need it to deliver; game time does not advance by
  // it.
  if (options_.networkPause.count() > 0) std::this_thread::sleep_for(options_.networkPause);
}

void MultiPeerHarness::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

void MultiPeerHarness::RunSeconds(float seconds) {
  // Rounded to whole frames, so 1 s at 1/60 s is exactly 60 frames.
  RunFrames(static_cast<int>(seconds / options_.frameDelta + 0.5f));
}

// `done` is asked before each frame and once more after the last: a limit of 3 gives at most 3
// frames and 4 checks, and a limit of 0 just asks once.
bool MultiPeerHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

std::vector<NetView*> MultiPeerHarness::FindOnEach(std::int32_t viewId) {
  std::vector<NetView*> out;
  // Nothing is filtered out, so entry i always belongs to peer i.
  for (auto& p : peers_) out.push_back(p->FindView(viewId));
  return out;
}

std::vector<GameObject*> MultiPeerHarness::FindOnEach(std::string_view path) {
  std::vector<GameObject*> out;
  for (auto& p : peers_) out.push_back(p->FindByPath(path));
  return out;
}

}  // namespace sh::test
