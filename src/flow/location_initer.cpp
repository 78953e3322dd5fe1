/*
 * Brings a mission up in stages that the peers go through together. On each peer Start wires the
 * services, waits until the host is in the mission and reports ready. The host also runs
 * IStagedStart, which waits for a full round of reports before it sends the spawn, ghost and tool
 * stages to everyone as remote calls. Spawning and the ghost's setup end in a new report; the tool
 * stages send none and are separated by a fixed pause. playersNames holds the reports of the
 * current round, so it is cleared between rounds.
 */
#include "flow/location_initer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/windows_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "location/light_manager.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "mission/game_data_collector.h"
#include "persistence/save_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "player/player_behaviour.h"
#include "tools/tool_item.h"

// The methods listed here are the ones passed to Rpc below; a new stage needs its entry too.
SH_DESCRIBE(LocationIniter) {
  SH_FIELD(camera);
  SH_FIELD(gameDataCollector);
  SH_FIELD(systemInteractive);
  SH_FIELD(roomManager);
  SH_FIELD(lightManager);
  SH_FIELD(windowsManager);
  SH_FIELD(ghost);
  SH_FIELD(playerPrefab);
  SH_FIELD(playerPositions);
  SH_FIELD(toolsPositions);
  SH_METHOD(ReadyRequestToMaster);
  SH_HOST_METHOD(DoSpawnPlayers);
  SH_HOST_METHOD(GhostInit);
  SH_HOST_METHOD(LoadToolItems);
  SH_HOST_METHOD(DestroyToolItemRigidBody);
}

LocationIniter::LocationIniter() = default;
LocationIniter::~LocationIniter() = default;

void LocationIniter::Start() {
  View();
  saveManager = std::make_unique<SaveManager>(GetRuntime());
  // Needs the SaveManager made just above, because its raw pointer is registered; the Init calls
  // that follow work on objects already injected.
  Wire();
  systemInteractive->Init();
  lightManager->Init();
  saveManager->SetInGameStatus(true);
  StartRoutine(IReportOnceHostIsHere());
  // Done on each peer, not just the host, since each one builds its own tools in LoadToolItems.
  ChooseToolTemplates();
  if (IsHost()) StartRoutine(IStagedStart());
}

// Registers the scene's services, then fills the objects that need them. A missing service stops
// the bootstrap here with the container's "Instance reference are null".
void LocationIniter::Wire() {
  injector.Add(saveManager.get());
  injector.Add(&injector);
  injector.Add(windowsManager.Get());
  injector.Add(systemInteractive.Get());
  injector.Add(lightManager.Get());
  injector.Add(ghost.Get());
  // The cast gives both branches one type, so a missing ghost reaches Add as a null like other
  // missing services.
  injector.Add(ghost ? ghost->GetComponent<GhostSync>() : static_cast<GhostSync*>(nullptr));
  injector.Add(roomManager.Get());
  injector.Add(gameDataCollector.Get());
  // Injection starts after the last Add, so these objects can be given any service registered
  // above.
  injector.Inject(systemInteractive.Get());
  injector.Inject(ghost.Get());
  injector.Inject(lightManager.Get());
  injector.Inject(gameDataCollector.Get());
}

void LocationIniter::ChooseToolTemplates() {
  toolItems.clear();
  sh::AssetStore* store = sh::AssetStore::Of(GetRuntime());
  if (!store) {
    GetRuntime().Log().Error("LocationIniter: no asset store to take the starting tools from");
    return;
  }
  // The index in toolItems later selects both the resting place and the view id. Peers therefore
  // agree on a tool only if LoadAll gives them the same order; the order of kStartingTools plays
  // no part.
  for (const sh::GameObject* tool : store->LoadAll<sh::GameObject>(kToolsFolder)) {
    if (std::find(kStartingTools.begin(), kStartingTools.end(), tool->Name()) != kStartingTools.end()) {
      toolItems.push_back(tool);
    }
  }
}

// ---- ready reports

void LocationIniter::ReadyForNextInit() { Rpc(&LocationIniter::ReadyRequestToMaster, sh::NetTarget::Host); }

void LocationIniter::ClearList() { playersNames.clear(); }

void LocationIniter::ReadyRequestToMaster(const sh::CallInfo& call) {
  if (!IsHost()) return;
  // One entry per actor, so a repeated report within a round changes nothing.
  if (std::find(playersNames.begin(), playersNames.end(), call.senderActor) == playersNames.end()) {
    playersNames.push_back(call.senderActor);
  }
}

std::vector<std::int32_t> LocationIniter::RoomActors() const {
  sh::NetObjects& objects = sh::NetObjects::For(GetRuntime());
  const sh::NetSession* session = objects.Session();
  // Outside a room the local actor stands for everyone, which lets offline play go through the
  // same stages.
  if (!session || !session->InRoom()) return {objects.LocalActor()};
  std::vector<std::int32_t> actors;
  for (const sh::NetPlayer& player : session->Players()) actors.push_back(player.actorNumber);
  return actors;
}

bool LocationIniter::EveryoneReported() const {
  // The actors are read afresh at each check. With players 1, 2 and 3 and reports from 1 and 3 the
  // wait goes on; if 2 leaves, the next check passes, while a player who joins must report as
  // well.
  const std::vector<std::int32_t> actors = RoomActors();
  return std::all_of(actors.begin(), actors.end(), [this](std::int32_t actor) {
    return std::find(playersNames.begin(), playersNames.end(), actor) != playersNames.end();
  });
}

bool LocationIniter::HostIsInMission() const {
  sh::NetObjects& objects = sh::NetObjects::For(GetRuntime());
  if (objects.IsHost()) return true;
  const sh::NetSession* session = objects.Session();
  if (!session) return false;
  const sh::NetPlayer* host = session->FindPlayer(session->HostActor());
  // A host not found, or one whose property is not set yet, counts as absent, so the waiting peer
  // asks again later.
  return host && host->GetBool(SaveManager::isInGameKey).value_or(false);
}

sh::Routine LocationIniter::IReportOnceHostIsHere() {
  co_await sh::WaitUntil([this] { return HostIsInMission(); });
  ReadyForNextInit();
}

// ---- the host's staged start

sh::Routine LocationIniter::IStagedStart() {
  sh::Log& log = GetRuntime().Log();
  co_await sh::WaitUntil([this] { return EveryoneReported(); });
  log.Info("Mission start: every player is ready");
  ClearList();
  co_await sh::WaitSeconds(2.f);
  ClearList();  // a report that came in the pause (a member who just joined) belongs to no stage
  log.Info("Mission start: players spawn");
  Rpc(&LocationIniter::DoSpawnPlayers, sh::NetTarget::All);
  co_await sh::WaitUntil([this] { return EveryoneReported(); });
  // Must happen before the next stage is sent: names left from this round would satisfy the next
  // wait at once.
  ClearList();
  log.Info("Mission start: the ghost is set up");
  Rpc(&LocationIniter::GhostInit, sh::NetTarget::All);
  co_await sh::WaitUntil([this] { return EveryoneReported(); });
  ClearList();
  log.Info("Mission start: the tools are laid out");
  Rpc(&LocationIniter::LoadToolItems, sh::NetTarget::All);
  // No reports are awaited here. The tools get one second with their rigid bodies to settle, then
  // lose them.
  co_await sh::WaitRealSeconds(1.f);
  Rpc(&LocationIniter::DestroyToolItemRigidBody, sh::NetTarget::All);
  log.Info("Mission start: complete");
}

// ---- the stages, on every peer

int LocationIniter::SpawnIndex() const {
  // Uses the place in the list instead of the actor number, which may have gaps: among actors 2, 5
  // and 7, actor 5 gets index 1. A local actor that is not listed gets 0.
  const std::vector<std::int32_t> actors = RoomActors();
  const std::int32_t local = sh::NetObjects::For(GetRuntime()).LocalActor();
  const auto place = std::find(actors.begin(), actors.end(), local);
  return place == actors.end() ? 0 : static_cast<int>(place - actors.begin());
}

void LocationIniter::DoSpawnPlayers() {
  sh::Log& log = GetRuntime().Log();
  if (camera) GetScene().Destroy(*camera);
  if (!playerPrefab) {
    log.Error("LocationIniter: there is no player template to spawn");
    return;
  }
  int index = SpawnIndex();
  glm::vec3 position = GetTransform().Position();
  if (playerPositions.empty()) {
    log.Error("LocationIniter: there are no spawn points; the player starts at the bootstrap");
  } else {
    if (index >= static_cast<int>(playerPositions.size())) {
      log.Warning("LocationIniter: {0} spawn points for player {1}; points are shared", playerPositions.size(),
                  index + 1);
      // Wraps around: with four points the fifth player has index 4, and 4 % 4 = 0 gives the first
      // point again.
      index %= static_cast<int>(playerPositions.size());
    }
    if (const sh::Transform* point = playerPositions[static_cast<std::size_t>(index)].Get()) position = point->Position();
  }
  // Networked spawns find their prefab by path, through the source GameDevice sets, so the
  // template must be stored in kPlayerFolder under its own name.
  const std::string path = std::string(kPlayerFolder) + playerPrefab->Name();
  sh::GameObject* player =
      sh::NetObjects::For(GetRuntime()).Spawn(path, position, glm::quat(1.f, 0.f, 0.f, 0.f), 0, {});
  if (!player) {
    log.Error("LocationIniter: the player \"{0}\" could not be spawned", path);
    return;
  }
  injector.Inject(player->GetComponent<PlayerBehaviour>());
  if (sh::Canvas* canvas = player->GetComponentInChildren<sh::Canvas>(true)) {
    injector.Add(canvas);
  } else {
    log.Error("LocationIniter: the player \"{0}\" has no UI canvas; windows open nowhere", path);
  }
  // Left until now because the windows need the canvas that came with the player; Wire registers
  // this manager but does not inject it.
  injector.Inject(windowsManager.Get());
  // Sent only after a successful spawn. The early returns above report nothing, and the host does
  // not go on to the ghost while a report is missing.
  ReadyForNextInit();
}

void LocationIniter::GhostInit() {
  if (!ghost) {
    GetRuntime().Log().Error("LocationIniter: the ghost is not assigned.");
    return;
  }
  // Zero means no listener yet. Removing the old one keeps a repeated call from reporting twice.
  if (ghostReadyListener_ != 0) ghost->onInitComplete.Remove(ghostReadyListener_);
  ghostReadyListener_ = ghost->onInitComplete.Add(this, [this] { ReadyForNextInit(); });
  // Called after the listener is added, so a ghost that finishes within Init still reports.
  ghost->Init();
}

void LocationIniter::LoadToolItems() {
  sh::Log& log = GetRuntime().Log();
  for (std::size_t i = 0; i < toolItems.size(); ++i) {
    sh::GameObject& tool = GetScene().Instantiate(*toolItems[i]);
    if (i < toolsPositions.size() && toolsPositions[i]) {
      tool.GetTransform().SetPosition(toolsPositions[i]->Position());
    } else {
      log.Warning("LocationIniter: no resting place for tool '{0}'; it stays where its template is", tool.Name());
    }
    injector.Inject(tool.GetComponent<ToolItem>());
    // Each peer instantiates its own copies, so the id is worked out from the index instead of
    // being sent: the tool at index 2 gets kFirstToolViewId + 2 everywhere.
    const std::int32_t viewId = kFirstToolViewId + static_cast<std::int32_t>(i);
    if (sh::NetView* view = tool.GetComponent<sh::NetView>()) {
      view->SetViewId(viewId);
    } else {
      log.Error("LocationIniter: tool '{0}' has no NetView for view id {1}", tool.Name(), viewId);
    }
    spawnedToolItems.emplace_back(&tool);
    // A body that came with the template is kept here, but DestroyToolItemRigidBody removes it
    // just like an added one.
    if (!tool.GetComponent<sh::Rigidbody>()) tool.AddComponent<sh::Rigidbody>();
  }
}

void LocationIniter::DestroyToolItemRigidBody() {
  for (const sh::Ref<sh::GameObject>& tool : spawnedToolItems) {
    // A tool may have gone since it was laid out, so the reference is tested before use.
    if (!tool) continue;
    if (sh::Rigidbody* body = tool->GetComponent<sh::Rigidbody>()) GetScene().Destroy(*body);
  }
}
