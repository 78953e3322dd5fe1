/*
 * Runs the ghost's hunt as two states driven by timed routines. PreHuntState waits out its delay
 * and switches to HuntState, whose own lead-in ends in BeginHunt; from there Update either chases
 * a target or prowls, while one routine times the hunt and another may pick a target late in it.
 * What the players see and hear goes out through ghost.ghostSync, without which neither state
 * begins. The routines reach the ghost through a pointer set in Start, and Stop ends them, so none
 * carries over into the next state.
 */
#include "ghost/hunt_states.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "location/door.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"

namespace {

constexpr float kPreHuntSeconds = 3.f;
constexpr float kKillDistance = 2.f;

glm::vec3 PositionOf(const PlayerBehaviour& player) { return player.GetTransform().Position(); }

// A uniformly random index into `count` entries (a sound list, a room's points); -1 with none.
int RandomIndex(Ghost& ghost, std::size_t count) {
  // Handled apart because the range below would otherwise run from 0 to -1; three entries give 0
  // to 2.
  if (count == 0) return -1;
  return ghost.GetRuntime().Random().RangeInclusive(0, static_cast<int>(count) - 1);
}

sh::Transform* RandomPoint(Ghost& ghost, const Room& room) {
  // Empty references are dropped before the draw, so each remaining point is equally likely and
  // the pick is never an empty one.
  std::vector<sh::Transform*> points;
  for (const sh::Ref<sh::Transform>& point : room.navigationPoints)
    if (point) points.push_back(point.Get());
  const int pick = RandomIndex(ghost, points.size());
  return pick < 0 ? nullptr : points[static_cast<std::size_t>(pick)];
}

// Only the index is handed on, so peers hear the same sound as long as their ghostPreHuntSounds
// are in the same order.
void PlayRandomPreHuntSound(Ghost& ghost) {
  const int sound = RandomIndex(ghost, ghost.ghostSync->ghostPreHuntSounds.size());
  if (sound >= 0) ghost.ghostSync->PlayPreHuntSound(sound);
}

}  // namespace

// ---- HuntState

HuntState::HuntState() = default;
HuntState::~HuntState() = default;

bool HuntState::IsHidden(const PlayerBehaviour& player) {
  const Haven* haven = Haven::FindHaven(player.GetScene(), PositionOf(player));
  if (!haven) return false;
  // An empty door reference does not count as open, and a haven without doors hides the player,
  // since none_of holds for an empty list.
  return std::none_of(haven->doors.begin(), haven->doors.end(),
                      [](const sh::Ref<Door>& door) { return door && door->isOpened; });
}

void HuntState::Start(Ghost& ghost) {
  ghost.GetRuntime().Log().Info("HUNT");
  // Set before the routines start, because they take the ghost from here and not as an argument.
  ghost_ = &ghost;
  if (!ghost.ghostSync) {
    ghost.GetRuntime().Log().Error("Ghost '{0}' has no GhostSync: the hunt cannot begin", ghost.Name());
    return;
  }
  ghost.ghostSync->SetHunt(true);
  ghost.ghostSync->DoPlayersPanic();
  // The handle is kept so that Stop can end the lead-in; otherwise a hunt left early would still
  // reach BeginHunt.
  preHunt_ = ghost.StartRoutine(IPreHunt());
}

sh::Routine HuntState::IPreHunt() {
  Ghost& ghost = *ghost_;
  ghost.GetRuntime().Log().Info("Play Pre Hunt Sound");
  PlayRandomPreHuntSound(ghost);
  ghost.SetEMFZoneEnabled(true);
  co_await sh::WaitSeconds(kPreHuntSeconds);
  ghost.ghostSync->StopSound();
  ghost.ghostSync->StopPlayersPanic();
  preHuntStarted = true;
  BeginHunt();
}

void HuntState::BeginHunt() {
  Ghost& ghost = *ghost_;
  HasHuntBegun = true;
  ghost.GetRuntime().Log().Info("BeginHunt");
  ghost.ghostSync->SetGhostVisibility(true);
  ghost.ghostSync->StopSound();
  // The length of the hunt and the moment of the kill roll are both counted from here, after the
  // lead-in, so the lead-in's 3 s come on top of huntDuration.
  duration_ = ghost.StartRoutine(IHuntDuration());
  killDecision_ = ghost.StartRoutine(IKillDecision());

  // The list is filled only here: a player who enters the house later in the hunt is not added to
  // it.
  alivePlayersInHouse.clear();
  const glm::vec3 ghostPos = ghost.Position();
  for (const sh::Ref<PlayerBehaviour>& player : ghost.players) {
    if (!player || player->isDead) continue;
    if (ghost.roomManager && ghost.roomManager->IsInHouse(PositionOf(*player))) alivePlayersInHouse.push_back(player);
  }
  // Equal distances keep the order of the ghost's players.
  std::stable_sort(alivePlayersInHouse.begin(), alivePlayersInHouse.end(),
                   [ghostPos](const sh::Ref<PlayerBehaviour>& a, const sh::Ref<PlayerBehaviour>& b) {
                     return glm::distance(PositionOf(*a), ghostPos) < glm::distance(PositionOf(*b), ghostPos);
                   });
  // Empty when everybody is hidden; Update then asks again each time until somebody is exposed.
  targetPlayer = FirstExposed();

  if (sh::NavAgent* agent = ghost.presenter ? ghost.presenter->agent.Get() : nullptr) {
    // The speed is saved before it is raised, so that Stop can put it back: 1.5 with a draw of 0.5
    // gives 2 for the hunt and 1.5 again afterwards.
    defaultSpeed = agent->Speed();
    agent->SetSpeed(defaultSpeed + ghost.GetRuntime().Random().RangeInclusive(0.5f, 2.f));
  }
  const int sound = RandomIndex(ghost, ghost.ghostSync->ghostHuntSounds.size());
  if (sound >= 0) ghost.ghostSync->PlayHuntSound(sound);
}

sh::Routine HuntState::IHuntDuration() {
  Ghost* ghost = ghost_;
  // Without a profile the wait is 0 and the hunt ends almost as soon as it began.
  co_await sh::WaitSeconds(ghost->profile ? static_cast<float>(ghost->profile->huntDuration) : 0.f);
  ghost->ghostSync->StopSound();
  ghost->SetHunt(false);
  ghost->SetEMFZoneEnabled(false);
  ghost->EnterSecretRoomOrIdle();  // leaves this state: nothing of it is touched after this
}

sh::Routine HuntState::IKillDecision() {
  Ghost& ghost = *ghost_;
  sh::Random& random = ghost.GetRuntime().Random();
  const float duration = ghost.profile ? static_cast<float>(ghost.profile->huntDuration) : 0.f;
  // With a huntDuration of 30 and a draw of 4 the roll comes 26 s into the chase, which leaves 4 s
  // to reach the player.
  co_await sh::WaitSeconds(duration - static_cast<float>(random.RangeInclusive(4, 5)));
  const int draw = random.RangeInclusive(0, 99);
  // With a chance of 30, a draw of 45 ends the routine here and a draw of 12 goes on to choose a
  // target.
  if (!ghost.profile || ghost.profile->killChanceWhenInHaven < draw) co_return;
  ghost.GetRuntime().Log().Info("Kill chance.");
  // IsHidden is not asked here, which is how a player in a closed haven can become the target.
  if (!alivePlayersInHouse.empty()) targetPlayer = alivePlayersInHouse.front();
}

// The list keeps the order it was given when the chase began, so this finds the exposed player who
// was nearest then, not the one nearest now.
PlayerBehaviour* HuntState::FirstExposed() const {
  for (const sh::Ref<PlayerBehaviour>& player : alivePlayersInHouse)
    if (player && !IsHidden(*player)) return player.Get();
  return nullptr;
}

void HuntState::Update(Ghost& ghost) {
  if (!HasHuntBegun || alivePlayersInHouse.empty()) return;
  // A target is looked for only while there is none: once chosen, a player stays the target even
  // after hiding.
  if (!targetPlayer) targetPlayer = FirstExposed();
  if (targetPlayer) {
    Chase(ghost);
  } else {
    Prowl(ghost);
  }
}

void HuntState::Chase(Ghost& ghost) {
  const glm::vec3 at = PositionOf(*targetPlayer);
  // Sent again at each update, so that the ghost follows a target who moves.
  if (ghost.presenter) ghost.presenter->GoTo(at);
  if (glm::distance(at, ghost.Position()) > kKillDistance) return;
  // The kill changes the state at once (GhostSync turns it into the kill message); this state is
  // kept until this update unwinds.
  ghost.onWantToKill.Raise(targetPlayer.Get());
  ghost.ghostSync->SetHunt(false);
  ghost.ghostSync->StopSound();
  ghost.SetEMFZoneEnabled(false);
  ghost.ghostSync->SetGhostVisibility(false);
}

// Everybody is hidden: to a point of the nearest player's room, then from point to point there.
void HuntState::Prowl(Ghost& ghost) {
  if (!ghost.presenter) return;
  if (!isPatroling) {
    // The room is chosen once: firstNavigationPoint stays set, so later updates keep walking to
    // the same point until the ghost stands there.
    if (!firstNavigationPoint && !ChooseProwlRoom(ghost)) return;
    const glm::vec3 first = firstNavigationPoint->Position();
    ghost.presenter->GoTo(first);
    if (!ghost.StandsAt(first)) return;
    // From now on updatePeriod is 1.25 s instead of 0.5 s, and each update sends the ghost to a
    // newly drawn point whether or not it has reached the last one.
    isPatroling = true;
  }
  if (!nearestRoom) return;
  if (sh::Transform* point = RandomPoint(ghost, *nearestRoom)) ghost.presenter->GoTo(point->Position());
}

// The room of the player nearest to the ghost now, and a first point in it. A player who stands in
// no room gives no room to prowl: the ghost stays where it is and asks again at the next update.
bool HuntState::ChooseProwlRoom(Ghost& ghost) {
  const glm::vec3 ghostPos = ghost.Position();
  const PlayerBehaviour* nearest = nullptr;
  for (const sh::Ref<PlayerBehaviour>& player : alivePlayersInHouse) {
    if (!player) continue;
    // Distances are measured afresh because the players and the ghost have moved since the list
    // was sorted.
    if (!nearest || glm::distance(PositionOf(*player), ghostPos) < glm::distance(PositionOf(*nearest), ghostPos))
      nearest = player.Get();
  }
  if (!nearest) return false;
  nearestRoom = RoomManager::GetRoom(ghost.GetScene(), PositionOf(*nearest));
  firstNavigationPoint = nearestRoom ? RandomPoint(ghost, *nearestRoom) : nullptr;
  // Also false when the room has no usable points.
  return static_cast<bool>(firstNavigationPoint);
}

void HuntState::Stop(Ghost& ghost) {
  ghost.activity = 0.f;
  // defaultSpeed is 0 until BeginHunt has read it, so without the HasHuntBegun test a hunt left
  // during its lead-in would leave the agent with no speed.
  if (HasHuntBegun && ghost.presenter && ghost.presenter->agent) ghost.presenter->agent->SetSpeed(defaultSpeed);
  if (preHunt_) ghost.StopRoutine(preHunt_);
  // A duration routine left running would later take the ghost out of whatever state it was in by
  // then.
  if (duration_) ghost.StopRoutine(duration_);
  if (killDecision_) ghost.StopRoutine(killDecision_);
  ghost.SetEMFZoneEnabled(false);
  if (ghost.ghostSync) {
    ghost.ghostSync->SetHunt(false);
    ghost.ghostSync->SetGhostVisibility(false);
  }
}

// ---- PreHuntState

float PreHuntState::updatePeriod() {
  // Falls back to 1 s before Start has set the ghost, or when the ghost has no profile.
  return ghost_ && ghost_->profile ? static_cast<float>(ghost_->profile->preHuntDelay) : 1.f;
}

void PreHuntState::Start(Ghost& ghost) {
  ghost_ = &ghost;
  ghost.GetRuntime().Log().Info("Start Prehunt State");
  if (!ghost.ghostSync) {
    ghost.GetRuntime().Log().Error("Ghost '{0}' has no GhostSync: the hunt cannot begin", ghost.Name());
    return;
  }
  ghost.SetHunt(true);
  ghost.ghostSync->DoPlayersPanic();
  PlayRandomPreHuntSound(ghost);
  if (ghost.hasEMFEvidence()) ghost.SetEMFZoneEnabled(true);
  const float delay = ghost.profile ? static_cast<float>(ghost.profile->preHuntDelay) : 0.f;
  // With a preHuntDelay of 10 the panic stops at 10 s and HuntState starts at about 10.2 s; after
  // its own 3 s lead-in the chase begins at about 13.2 s.
  wait_ = ghost.StartRoutine([g = &ghost, delay]() -> sh::Routine {
    co_await sh::WaitSeconds(delay);
    g->ghostSync->StopPlayersPanic();
    co_await sh::WaitRealSeconds(0.2f);
    g->SetState<HuntState>();
  });
}

// The wait for the hunt ends with the state: a pre-hunt that was left never starts a hunt later.
void PreHuntState::Stop(Ghost& ghost) {
  if (wait_) ghost.StopRoutine(wait_);
  // Needed when the state is left before the wait is over; otherwise the players would go on
  // panicking.
  if (ghost.ghostSync) ghost.ghostSync->StopPlayersPanic();
}
