/*
 * Builds a team of peers in one process and brings them to the point where a tool test can begin.
 * The constructor assembles a temporary assets folder and the harness options; Start then loads
 * the house, spawns the players, sets up the ghost and lays out the tools, in that order, because
 * each stage uses what the one before it left behind. One injector per peer, kept in peer order,
 * carries the scene's services from the first stage to the later ones. The remaining helpers act
 * on the running team, mostly by repeating a change in every peer's scene. Code that touches a
 * peer's objects mostly runs inside a Scope of that peer's runtime.
 */
#include "tools/tool_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/game_types.h"
#include "core/injector.h"
#include "core/windows_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_state.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "location/room_manager.h"
#include "mission/game_data_collector.h"
#include "platform/assets/asset_store.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "player/player_behaviour.h"
#include "tools/inventory.h"
#include "tools/tool_item.h"

namespace tools_test {

namespace {

std::filesystem::path Fixtures() {
  return std::filesystem::path(SH_SOURCE_DIR) / "tests/tools/fixtures";
}

// The host's ghost stands where the test puts it and stays calm: no walks, no decisions.
class StandingState : public IGhostState {
 public:
  float updatePeriod() override { return 0.5f; }
  void Start(Ghost& ghost) override { Calm(ghost); }
  void Update(Ghost& ghost) override { Calm(ghost); }
  void Stop(Ghost&) override {}

 private:
  // Called on Start and again on every Update, so movement or activity that arises in between
  // lasts no longer than the next update.
  static void Calm(Ghost& ghost) {
    ghost.activity = 0.f;
    if (ghost.presenter) ghost.presenter->StopMovement();
  }
};

}  // namespace

std::filesystem::path SourceAssets() {
  return std::filesystem::path(SH_SOURCE_DIR) / "assets";
}

// Options reads assets_ and ghostType_ while harness_ is being initialised. Both are declared
// before harness_, so they are ready by then; keep that order in the class.
ToolTeam::ToolTeam(int peers, std::string ghostType, std::string roomName)
    : ghostType_(std::move(ghostType)), harness_(Options(peers, roomName)) {}

// The recorders and prefs go first: each one clears its slot in a runtime that must still be there.
ToolTeam::~ToolTeam() {
  // Members are destroyed in reverse order of declaration, which would take harness_ and its
  // runtimes down before these vectors. Clearing them here turns that round.
  injectors_.clear();
  audio_.clear();
  players_.clear();
}

sh::test::HarnessOptions ToolTeam::Options(int peers, const std::string& roomName) {
  namespace fs = std::filesystem;
  const fs::path root = assets_.Path();
  const auto copy = [&](const fs::path& from, const fs::path& to) {
    // fs::copy does not make missing parent folders, and entries such as "Prefabs/Ghost.json" land
    // one level down.
    fs::create_directories((root / to).parent_path());
    fs::copy(from, root / to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  };
  // The players wear the shipped characters and speak with the shipped phrases.
  for (const char* part : {"GhostSkins", "GhostProfiles/Evidence", "AudioMixer", "GameSounds",
                           "ToolItemsSkins", "Prefabs/Ghost.json", "Skins", "Player", "PhrasesSound"})
    copy(SourceAssets() / part, part);
  // Only the chosen ghost type is copied. A name without a matching file makes fs::copy throw, so
  // the constructor itself fails.
  copy(SourceAssets() / "GhostProfiles" / (ghostType_ + ".json"),
       fs::path("GhostProfiles") / (ghostType_ + ".json"));
  // Copied last: the folders merge with the shipped ones, and where both have a file of the same
  // name the fixture's replaces it.
  for (const char* part : {"Scenes", "Prefabs", "Lighting", "Windows"}) copy(Fixtures() / part, part);

  sh::test::HarnessOptions options;
  options.peers = peers;
  options.offline = peers == 1;
  options.roomName = roomName;
  options.frameDelta = kFrame;
  options.assetsRoot = root;
  options.sceneName = "Waiting";
  // Runs later, as each peer starts, so roomName is captured by value; the reference passed to
  // Options would be gone by then.
  options.registerClasses = [this, roomName](sh::Runtime& runtime) {
    runtime.Random().InitState(sh::Fnv1a32(roomName));  // as the lobby's LoadLevel seeds every peer
    players_.push_back(std::make_unique<ghost_test::SavedPlayer>(runtime, Difficulty::Professional));
    audio_.push_back(std::make_unique<sh::test::NullSound>(runtime));
  };
  return options;
}

// Records the failure and then throws, so helpers that return a reference never have to return
// without an object.
void ToolTeam::Fail(const std::string& what) {
  ADD_FAILURE() << what;
  throw std::runtime_error(what);
}

// The first stages report through a false result and Error(), while LayOut throws by way of Fail.
// LayOut must follow LoadHouse, which makes the injectors it uses.
bool ToolTeam::Start(const std::vector<ToolPlace>& tools) {
  if (!harness_.Start()) {
    error_ = harness_.Error();
    return false;
  }
  if (!LoadHouse() || !SpawnPlayers() || !SetUpGhost()) return false;
  LayOut(tools);
  harness_.RunFrames(2);  // the tools start
  return true;
}

// Works in two passes: every peer has its scene before the first container is filled. A peer that
// cannot load stops everything and is named in the error.
bool ToolTeam::LoadHouse() {
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime& runtime = harness_[i].GetRuntime();
    sh::Runtime::Scope scope(runtime);
    std::string error;
    if (!sh::SceneManager::Of(runtime)->LoadScene("ToolHouse", &error)) {
      error_ = "peer " + std::to_string(i) + ": " + error;
      return false;
    }
  }
  // The scene's services in each peer's container, as the bootstrap wires them.
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime::Scope scope(harness_[i].GetRuntime());
    sh::Scene& scene = harness_[i].GetScene();
    auto injector = std::make_unique<Injection::Injector>(&harness_[i].GetRuntime().Log());
    // The injector is registered in itself, so an object it fills can receive the injector too.
    injector->Add(injector.get());
    if (auto* windows = scene.FindObjectOfType<WindowsManager>()) injector->Add(windows);
    if (auto* collector = scene.FindObjectOfType<GameDataCollector>()) injector->Add(collector);
    if (auto* sync = scene.FindObjectOfType<GhostSync>()) injector->Add(sync);
    if (auto* rooms = scene.FindObjectOfType<RoomManager>()) injector->Add(rooms);
    if (auto* canvas = scene.FindObjectOfType<sh::Canvas>()) injector->Add(canvas);
    // Injection waits until every service found has been added; done earlier, these two could miss
    // the ones added after them.
    injector->Inject(scene.FindObjectOfType<WindowsManager>());
    injector->Inject(scene.FindObjectOfType<GameDataCollector>());
    // Pushed in peer order, so injectors_.at(i) in the later stages belongs to peer i.
    injectors_.push_back(std::move(injector));
  }
  harness_.RunFrames(2);
  return true;
}

bool ToolTeam::SpawnPlayers() {
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime::Scope scope(harness_[i].GetRuntime());
    // Players stand in the hall, out of the ghost's study, until a test moves them.
    const glm::vec3 at(9.f + static_cast<float>(i), 0.f, -2.f);
    sh::GameObject* player = harness_[i].Objects().Spawn("Prefabs/ToolPlayer", at, glm::quat(1.f, 0.f, 0.f, 0.f), 0, {});
    if (!player) {
      error_ = "peer " + std::to_string(i) + " could not spawn its player";
      return false;
    }
    // As the bootstrap does: the own player takes the scene's services before it starts.
    injectors_.at(static_cast<std::size_t>(i))->Inject(player->GetComponent<PlayerBehaviour>());
  }
  // Each scene must hold one player per peer: with 2 peers, 2 in each scene and 4 in all. The
  // limit of 300 frames is 6 seconds at 50 frames a second.
  const bool everyoneSeen = harness_.RunUntil(
      [&] {
        for (int i = 0; i < Count(); ++i)
          if (static_cast<int>(harness_[i].GetScene().FindObjectsOfType<PlayerBehaviour>().size()) != Count())
            return false;
        return true;
      },
      300);
  if (!everyoneSeen) error_ = "not every peer sees every player";
  harness_.RunFrames(2);  // remote copies lose their eyes and HUD
  return everyoneSeen;
}

bool ToolTeam::SetUpGhost() {
  int ready = 0;
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime::Scope scope(harness_[i].GetRuntime());
    sh::Scene& scene = harness_[i].GetScene();
    Ghost* ghost = scene.FindObjectOfType<Ghost>();
    if (!ghost) {
      error_ = "peer " + std::to_string(i) + " has no ghost";
      return false;
    }
    ghost->roomManager = scene.FindObjectOfType<RoomManager>();
    // Every handler is attached before the first Init below, so a set-up that completes during any
    // of those calls is still counted.
    ghost->onInitComplete.Add([&ready] { ++ready; });
  }
  // Every peer's ghost takes its players before the host draws the set-up.
  for (int i = Count() - 1; i >= 0; --i) {
    sh::Runtime::Scope scope(harness_[i].GetRuntime());
    harness_[i].GetScene().FindObjectOfType<Ghost>()->Init();
  }
  if (!harness_.RunUntil([&] { return ready == Count(); }, 300)) {
    error_ = "the ghost was not set up on every peer";
    return false;
  }
  Ghost* ghost = HostGhost();
  if (!ghost || !ghost->profile || !ghost->presenter) {
    error_ = "the host's ghost has no type or body";
    return false;
  }
  {
    sh::Runtime::Scope scope(harness_[0].GetRuntime());
    // Replaces the ghost's state only after every peer has reported, so the set-up itself runs
    // undisturbed.
    ghost->SetState<StandingState>();
  }
  for (int i = 0; i < Count(); ++i) {
    GhostPresenter& body = Presenter(i);
    if (body.agent) body.agent->SetEnabled(false);  // the test places the body itself
  }
  harness_.RunFrames(2);
  return true;
}

// Each peer instantiates its own copies, and the shared view id is what ties them together. The
// list is walked in the same order everywhere, so the third tool gets 15 + 2 = 17 on every peer.
void ToolTeam::LayOut(const std::vector<ToolPlace>& tools) {
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime& runtime = harness_[i].GetRuntime();
    sh::Runtime::Scope scope(runtime);
    sh::Scene& scene = harness_[i].GetScene();
    const Injection::Injector& injector = *injectors_.at(static_cast<std::size_t>(i));
    for (std::size_t t = 0; t < tools.size(); ++t) {
      const std::string path = "ToolItemsSkins/" + tools[t].prefab;
      const sh::GameObject* prefab = sh::AssetStore::Of(runtime)->Load<sh::GameObject>(path);
      if (!prefab) Fail("the tool " + path + " does not load");
      sh::GameObject& tool = scene.Instantiate(*prefab);
      tool.GetTransform().SetPosition(tools[t].position);
      // Filled before any frame runs, so the tool has its services when it starts in the frames
      // that Start runs afterwards.
      if (tools[t].filled) injector.Inject(tool.GetComponent<ToolItem>());
      sh::NetView* view = tool.GetComponent<sh::NetView>();
      if (!view) Fail("the tool " + path + " has no NetView");
      view->SetViewId(kFirstToolView + static_cast<std::int32_t>(t));
      // At rest where it is laid out, as the mission's tools are once their bodies go.
      if (sh::Rigidbody* body = tool.GetComponent<sh::Rigidbody>()) scene.DestroyImmediate(*body);
    }
  }
}

Inventory& ToolTeam::Hand(int peer, int owner) {
  Inventory* inventory = Player(peer, owner).GetComponent<Inventory>();
  if (!inventory) Fail("a player without an inventory");
  return *inventory;
}

Ghost* ToolTeam::HostGhost() {
  return harness_[0].GetScene().FindObjectOfType<Ghost>();
}

GhostPresenter& ToolTeam::Presenter(int peer) {
  GhostPresenter* body = harness_[peer].GetScene().FindObjectOfType<GhostPresenter>();
  if (!body) Fail("peer " + std::to_string(peer) + " has no ghost body");
  return *body;
}

// Writes straight to each peer's transform and runs no frame. The body stays put because
// SetUpGhost switched off the agents and StandingState stops movement on the host.
void ToolTeam::PlaceGhost(const glm::vec3& position) {
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime::Scope scope(harness_[i].GetRuntime());
    Presenter(i).GetTransform().SetPosition(position);
  }
}

void ToolTeam::ShowGhost(bool visible) {
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime::Scope scope(harness_[i].GetRuntime());
    GhostPresenter& body = Presenter(i);
    if (!body.ghostView) Fail("the ghost has no skin to show");
    body.ghostView->SetVisibility(visible);
  }
}

// All peers agree on the new place as soon as this returns, with no frame run and nothing sent
// between them.
void ToolTeam::MovePlayer(int owner, const glm::vec3& position, const glm::vec3& forward) {
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime::Scope scope(harness_[i].GetRuntime());
    sh::Transform& body = Player(i, owner).GetTransform();
    body.SetPosition(position);
    body.SetForward(forward);
  }
}

void ToolTeam::As(int peer, const std::function<void()>& action) {
  sh::Runtime::Scope scope(harness_[peer].GetRuntime());
  action();
}

// An unknown view id returns false at once, without running a frame. Otherwise the time passes
// even when the tool refuses, and the result is TryPickUp's own answer.
bool ToolTeam::PickUp(int peer, int viewId) {
  ToolItem* tool = harness_[peer].FindByView<ToolItem>(viewId);
  if (!tool) return false;
  bool taken = false;
  {
    sh::Runtime::Scope scope(harness_[peer].GetRuntime());
    taken = OwnHand(peer).TryPickUp(tool);
  }
  harness_.RunSeconds(1.2f);  // the glide into the hand settles within a second
  return taken;
}

// Counts over all the calls the backend holds, not just recent ones, so a test interested in one
// action compares the count before and after it.
int ToolTeam::Started(int peer, std::string_view clip) {
  int count = 0;
  for (const sh::NullAudioBackend::Call& call : Audio(peer).Calls())
    if (call.kind == sh::NullAudioBackend::Call::Kind::Start && call.clip == clip) ++count;
  return count;
}

// Comparing with an empty string, rather than testing a flag, makes gtest print the collected
// errors when it fails.
void ToolTeam::ExpectNoErrors() { EXPECT_EQ(peers_.Errors(), ""); }

}  // namespace tools_test
