/*
 * Sets the ghost up on every peer and runs its state machine on the host. Init collects skins and
 * players; the host then draws skin, room, point and type, and sends them to all peers in two
 * calls, the first storing the choice and the second building the ghost from it. From there a
 * timed loop updates the current state, EnterState replaces it, and a separate routine checks each
 * second who shares the ghost's room. Indices cross the network, so the lists behind them must
 * have the same order everywhere.
 */
#include "ghost/ghost.h"

#include <algorithm>
#include <cmath>

#include "core/utils.h"
#include "ghost/calm_states.h"
#include "ghost/emf_broken_zone.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/hunt_states.h"
#include "ghost/screamer_scene.h"
#include "ghost/secret_room_state.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "player/player_behaviour.h"

SH_DESCRIBE(Ghost) {
  SH_INJECT(roomManager);
  SH_FIELD(ghostWalkingController);
  SH_FIELD(screamer);
  SH_FIELD(screamerScene);
  d.Field("EMFBrokenZone", &Ghost::emfBrokenZone);
  SH_FIELD(isRandomProfile);
  SH_FIELD(paralysisSound);
  SH_FIELD(presenter);
  SH_FIELD(profile);
  SH_HOST_METHOD(SyncSetUpGhost);
  SH_HOST_METHOD(SyncFinalInit);
}

namespace {
constexpr std::string_view kProfilesFolder = "GhostProfiles";
constexpr std::string_view kSkinsFolder = "GhostSkins";
constexpr std::string_view kDifficultyProperty = "Difficulty";
}  // namespace

// Keeps states that were left alive until the outermost call into the state machine returns: a
// state's Start, Update or routine may change the state while its own code is still running.
class Ghost::StateCallScope {
 public:
  explicit StateCallScope(Ghost& ghost) : ghost_(ghost) { ++ghost_.stateCallDepth_; }
  ~StateCallScope() {
    // A change made inside an Update nests three scopes: the loop's, EnterState's and
    // StopCurrectState's. Only the outermost frees the retired states, so the old Update can still
    // return into a living object. A routine has no scope of its own, so after changing the state
    // it must not touch the state that started it.
    if (--ghost_.stateCallDepth_ == 0) ghost_.retired_.clear();
  }
  StateCallScope(const StateCallScope&) = delete;
  StateCallScope& operator=(const StateCallScope&) = delete;

 private:
  Ghost& ghost_;
};

Ghost::Ghost() = default;
Ghost::~Ghost() = default;

// ---- profiles

std::vector<GhostProfile*> Ghost::GetAvailableGhosts(bool withTutorial) {
  return GetAvailableGhosts(GetRuntime(), withTutorial);
}

std::vector<GhostProfile*> Ghost::GetAvailableGhosts(sh::Runtime& runtime, bool withTutorial) {
  sh::AssetStore* store = sh::AssetStore::Of(runtime);
  if (!store) {
    runtime.Log().Error("Ghost profiles: there is no asset store to load \"{0}\" from", kProfilesFolder);
    return {};
  }
  // The lowest difficulty among the players decides, starting from the highest. A player without
  // the property does not lower it, and with no session it stays at Professional. One player at 0
  // limits the whole team to types of difficulty 0.
  int mission = static_cast<int>(Difficulty::Professional);
  if (const sh::NetSession* session = sh::NetObjects::For(runtime).Session()) {
    for (const sh::NetPlayer& player : session->Players()) {
      if (auto difficulty = player.GetInt(kDifficultyProperty)) {
        mission = std::min(mission, std::clamp(*difficulty, 0, static_cast<int>(Difficulty::Professional)));
      }
    }
  }
  std::vector<GhostProfile*> profiles;
  for (GhostProfile* profile : store->LoadAll<GhostProfile>(kProfilesFolder)) {
    if (profile->useGhost && static_cast<int>(profile->difficulty) <= mission) profiles.push_back(profile);
  }
  // The host sends a position in this list and each peer looks it up in its own, so the order must
  // not depend on how the assets were loaded.
  std::stable_sort(profiles.begin(), profiles.end(),
                   [](const GhostProfile* a, const GhostProfile* b) { return a->name < b->name; });
  if (!withTutorial) {
    auto tutorial = std::find_if(profiles.begin(), profiles.end(), [](const GhostProfile* p) { return p->isTutorial; });
    if (tutorial != profiles.end()) profiles.erase(tutorial);
  }
  return profiles;
}

// ---- set-up

void Ghost::Init() {
  View();  // the ghost object's identity, kept from now on
  allSkins.clear();
  if (sh::AssetStore* store = sh::AssetStore::Of(GetRuntime())) {
    for (const sh::GameObject* skin : store->LoadAll<sh::GameObject>(kSkinsFolder)) allSkins.push_back(skin);
    // Sorted for the same reason as the profiles: skinID is an index chosen by the host.
    std::stable_sort(allSkins.begin(), allSkins.end(),
                     [](const sh::GameObject* a, const sh::GameObject* b) { return a->Name() < b->Name(); });
  }
  players.clear();
  for (PlayerBehaviour* player : GetScene().FindObjectsOfType<PlayerBehaviour>()) {
    players.emplace_back(player);
    // Removing first keeps a repeated Init from subscribing twice, which would handle each phrase
    // two times.
    player->onPlayerSaidPhrase.Remove(this, &Ghost::OnPlayerSayPhrase);
    player->onPlayerSaidPhrase.Add(this, &Ghost::OnPlayerSayPhrase);
  }
  // Other peers stop here and get their set-up through the host's calls.
  if (!IsHost()) return;
  DrawSetUp();
}

// Every draw is checked before anything is sent, so a failed set-up leaves all peers without a
// ghost choice rather than with half of one.
void Ghost::DrawSetUp() {
  sh::Log& log = GetRuntime().Log();
  sh::Random& random = GetRuntime().Random();
  if (allSkins.empty()) {
    log.Error("Ghost set-up stopped: there is no skin in \"{0}\"", kSkinsFolder);
    return;
  }
  const int skin = random.RangeInclusive(0, static_cast<int>(allSkins.size()) - 1);
  std::vector<Room*> rooms;
  for (Room* room : GetScene().FindObjectsOfType<Room>()) {
    if (room->allowGhostSpawn) rooms.push_back(room);
  }
  if (rooms.empty()) {
    log.Error("Ghost set-up stopped: no room allows the ghost's spawn");
    return;
  }
  Room* room = CampUtils::Utils::Random(rooms, random);
  std::vector<sh::Transform*> points;
  for (const sh::Ref<sh::Transform>& point : room->navigationPoints) {
    if (point) points.push_back(point.Get());
  }
  if (points.empty()) {
    log.Error("Ghost set-up stopped: room {0} ('{1}') has no navigation point", room->id(), room->Name());
    return;
  }
  const glm::vec3 point = CampUtils::Utils::Random(points, random)->Position();
  // The tutorial flag must match the one in SyncSetUpGhost, or the index would point into a
  // different list.
  const std::size_t count = GetAvailableGhosts(false).size();
  if (count == 0 && isRandomProfile) {
    log.Error("Ghost set-up stopped: no ghost type can be drawn for this team");
    return;
  }
  // A count of 0 gets this far only with a fixed profile. The index 0 is then a filler that
  // SyncSetUpGhost returns before reading.
  const int profileIndex = count == 0 ? 0 : random.RangeInclusive(0, static_cast<int>(count) - 1);
  // The order matters: SyncFinalInit reads the skin and profile that SyncSetUpGhost stores.
  Rpc(&Ghost::SyncSetUpGhost, sh::NetTarget::All, skin, room->id(), point, profileIndex);
  Rpc(&Ghost::SyncFinalInit, sh::NetTarget::All);
}

void Ghost::SyncSetUpGhost(int skinIndex, int roomID, glm::vec3 spawnPoint, int profileID) {
  skinID = skinIndex;
  startRoom = nullptr;
  for (Room* room : GetScene().FindObjectsOfType<Room>()) {
    if (room->id() == roomID) {
      startRoom = room;
      break;
    }
  }
  if (!startRoom) GetRuntime().Log().Warning("Ghost set-up: no room has the id {0}", roomID);
  spawn = spawnPoint;
  // A ghost with a fixed type keeps the profile it already has.
  if (!isRandomProfile) return;
  const std::vector<GhostProfile*> profiles = GetAvailableGhosts(false);
  // The index was drawn from the host's list. If this peer's list is shorter, the error is logged
  // and the profile stays as it was.
  if (profileID >= 0 && profileID < static_cast<int>(profiles.size())) {
    profile = profiles[static_cast<std::size_t>(profileID)];
  } else {
    GetRuntime().Log().Error("Ghost set-up: there is no ghost type {0} ({1} can be drawn)", profileID,
                             profiles.size());
  }
}

void Ghost::SyncFinalInit() {
  sh::Log& log = GetRuntime().Log();
  if (screamerScene) {
    screamerScene->Init(screamer.Get(), skinID);
  } else {
    log.Warning("Ghost '{0}' has no jump-scare scene", Name());
  }
  if (!presenter) {
    log.Error("Ghost '{0}' has no presenter: set-up stopped", Name());
    return;
  }
  if (skinID >= 0 && skinID < static_cast<int>(allSkins.size())) {
    // The skin becomes a child of the presenter, so it moves with the body that Position reads.
    sh::GameObject& skin = GetScene().Instantiate(*allSkins[static_cast<std::size_t>(skinID)], &presenter->GetTransform());
    ghostView = &skin.AddComponent<GhostView>();
  } else {
    log.Error("Ghost set-up: there is no skin {0} ({1} loaded)", skinID, allSkins.size());
  }
  // The type's speed comes first, then the agent's own, then 1 when there is neither.
  const float speed = profile ? profile->speed : (presenter->agent ? presenter->agent->Speed() : 1.f);
  presenter->Init(*this, speed, ghostWalkingController.Get());
  // Must be set before the first state starts, because the states send their effects through it
  // and skip them while it is null.
  ghostSync = GetComponent<GhostSync>();
  if (ghostSync) {
    ghostSync->Init();
  } else {
    log.Error("Ghost '{0}' has no GhostSync on its object", Name());
  }
  onInitComplete.Raise();
  if (emfBrokenZone) emfBrokenZone->Init();
  // Other peers only mirror the host: their brain goes at the end of this frame, which ends the
  // routines started below before their first wait is over.
  if (!IsHost()) GetScene().Destroy(*this);
  RestartUpdateLoop();
  SetState<IdleState>();
  StartRoutine(IRoomCheck());
}

// ---- the state driver

void Ghost::StopCurrectState() {
  if (!state_) return;
  StateCallScope scope(*this);
  IGhostState* leaving = state_.get();
  leaving->Stop(*this);
  // Stop may have changed the state itself; only the state that was asked to leave is retired
  // here. The move leaves state_ null, so a second call returns at once.
  if (state_.get() == leaving) retired_.push_back(std::move(state_));
}

// The old state stops completely before the new one starts, so its cleanup cannot undo what the
// new Start sets up. Listeners hear of the change only after Start has run.
void Ghost::EnterState(std::unique_ptr<IGhostState> next, std::type_index type) {
  StateCallScope scope(*this);
  StopCurrectState();
  state_ = std::move(next);
  IGhostState* entered = state_.get();
  // Start may enter another state itself: that change completes inside, and this one still raises
  // its own event after it and restarts the loop; the current state stays the inner one.
  entered->Start(*this);
  // With nested changes the inner event comes first: paranormal activity entering idle raises
  // idle, then paranormal activity. Listeners must not take the last event for the current state.
  onStateChange.Raise(type);
  RestartUpdateLoop();
}

void Ghost::RestartUpdateLoop() {
  if (iGhostUpdate) StopRoutine(iGhostUpdate);
  // The old loop may be the very caller of this method. The new number makes it end by itself: a
  // loop started as 5 finds 6 after its Update and returns.
  iGhostUpdate = StartRoutine(IGhostUpdate(++loopGeneration_));
}

sh::Routine Ghost::IGhostUpdate(unsigned generation) {
  for (;;) {
    // The period is read anew each round, so idle draws another length every time. It also comes
    // before the Update, so a new state gets its first one a full period after Start.
    co_await sh::WaitSeconds(state_ ? state_->updatePeriod() : 1.f);
    if (generation != loopGeneration_) co_return;
    if (state_) {
      StateCallScope scope(*this);
      state_->Update(*this);
    }
    // An Update that changed the state started the loop that goes on.
    if (generation != loopGeneration_) co_return;
  }
}

void Ghost::EnterSecretRoomOrIdle() {
  if (ConfigurationMatches()) {
    SetState<SecretRoomState>();
  } else {
    SetState<IdleState>();
  }
}

bool Ghost::AnyPlayerAlive() const {
  // Gives false for an empty list too, and a player whose object is gone does not count. The idle
  // check takes false as the sign to end the mission.
  return std::any_of(players.begin(), players.end(),
                     [](const sh::Ref<PlayerBehaviour>& player) { return player && !player->isDead; });
}

void Ghost::RequestMissionEnd() {
  if (!ghostSync) {
    GetRuntime().Log().Error("Ghost '{0}' has no GhostSync: the end of the mission cannot be sent", Name());
    return;
  }
  if (isTutorial) {
    ghostSync->TutorialRevive();
  } else {
    ghostSync->EndGame();
  }
}

bool Ghost::InHuntOrPreHunt() const { return IsCurrentState<HuntState>() || IsCurrentState<PreHuntState>(); }

bool Ghost::IsHuntStarted() {
  // The cast gives null both for another state and for no state at all, so either one reports
  // false.
  if (const auto* hunt = dynamic_cast<const HuntState*>(state_.get())) {
    GetRuntime().Log().Info("IsHuntStarted: {0}", hunt->HasHuntBegun);
    return hunt->HasHuntBegun;
  }
  GetRuntime().Log().Info("IsHuntStarted: false (Not in HuntState)");
  return false;
}

// ---- the room check

sh::Routine Ghost::IRoomCheck() {
  for (;;) {
    co_await sh::WaitSeconds(1.f);
    CheckRoom();
  }
}

void Ghost::CheckRoom() {
  // Returning here leaves the remembered flag untouched during a hunt. A player who leaves the
  // room meanwhile is noticed at the first check after it.
  if (InHuntOrPreHunt() || !profile) return;
  if (!roomManager) {
    // The check runs every second, so the flag keeps this error from filling the log.
    if (!warnedNoRoomManager_) GetRuntime().Log().Error("RoomManager is not assigned.");
    warnedNoRoomManager_ = true;
    return;
  }
  const glm::vec3 ghostPos = Position();
  int count = 0;
  for (const sh::Ref<PlayerBehaviour>& player : players) {
    if (player && !player->isDead && roomManager->IsInOneRoom(player->GetTransform().Position(), ghostPos)) ++count;
  }
  if (count > 0) {
    // The event marks the change from nobody to somebody; a second player joining raises nothing.
    if (!wasPlayerInRoomLastCheck) {
      GetRuntime().Log().Info("Player has entered the same room as the ghost.");
      onPlayerEnterRoomWithGhost.Raise();
      wasPlayerInRoomLastCheck = true;
    }
    // Applied at every check, not just on entry, with the number of living players in the room:
    // two of them pass a count of 2 each second.
    ModifyLevel(profile->IdleEffect, count);
  } else if (wasPlayerInRoomLastCheck) {
    GetRuntime().Log().Info("Player is no longer in the same room with the ghost.");
    onPlayerLeaveRoomWithGhost.Raise();
    wasPlayerInRoomLastCheck = false;
  }
}

// ---- what the states ask for

void Ghost::SetHunt(bool isHunt) {
  if (ghostSync) ghostSync->SetHunt(isHunt);
}

void Ghost::SetEMFZoneEnabled(bool enabled) {
  if (!emfBrokenZone) return;  // gone on other peers; a scene without a zone has nothing to disturb
  // The object is switched on before its watch starts.
  emfBrokenZone->GetGameObject().SetActive(enabled);
  if (enabled) {
    emfBrokenZone->Activate();
  } else {
    emfBrokenZone->StopAllRoutines();
  }
}

bool Ghost::hasEMFEvidence() const { return profile && profile->HasEvidence(EvidenceType::EMFReader); }

// This is the presenter's place, not that of the object holding this behaviour. Without a
// presenter the origin stands in.
glm::vec3 Ghost::Position() const { return presenter ? presenter->GetTransform().Position() : glm::vec3(0.f); }

bool Ghost::StandsAt(const glm::vec3& point) const {
  const glm::vec3 at = Position();
  // The agent halts short of its goal, so its stopping distance is added to the tolerance. With
  // 0.4 the reach is 0.5, and a point 0.3 away on both x and z counts, as 0.18 is below 0.25.
  // Height is tested apart, so a point on the floor above does not count.
  const float reach = 0.1f + (presenter && presenter->agent ? presenter->agent->StoppingDistance() : 0.f);
  const float dx = at.x - point.x;
  const float dz = at.z - point.z;
  return dx * dx + dz * dz <= reach * reach && std::abs(at.y - point.y) < 1.f;
}

glm::vec3 Ghost::EulerAngles() const {
  glm::vec3 angles = presenter ? presenter->GetTransform().EulerAngles() : glm::vec3(0.f);
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign, so negative results need a further turn: -90 becomes 270, and 725
    // becomes 5.
    angles[i] = std::fmod(angles[i], 360.f);
    if (angles[i] < 0.f) angles[i] += 360.f;
  }
  return angles;
}
