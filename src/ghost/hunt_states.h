#pragma once
// The ghost's hunts (host only). A hunt starts with a 3 s lead-in: the lights go out, the players
// in the house panic, a pre-hunt sound plays. Then the chase: the ghost shows itself, speeds up and
// walks at the nearest player who is not hidden (in a haven with every door closed), and kills
// that player within 2 units. With nobody exposed it goes to the nearest player's room and prowls
// there; 4 or 5 s before the end a roll against the type's killChanceWhenInHaven may turn it on the
// nearest player wherever that player is. PreHuntState is the longer lead-in that ends in a hunt.

#include <vector>

#include "ghost/ghost_state.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class PlayerBehaviour;
class Room;

namespace sh {
class Transform;
}

class HuntState : public IGhostState {
 public:
  HuntState();
  ~HuntState() override;

  float updatePeriod() override { return isPatroling ? 1.25f : 0.5f; }
  void Start(Ghost& ghost) override;
  void Update(Ghost& ghost) override;
  void Stop(Ghost& ghost) override;

  // In a haven whose every door is closed.
  static bool IsHidden(const PlayerBehaviour& player);

  bool HasHuntBegun = false;
  // Alive and in the house when the chase began, nearest to the ghost first.
  std::vector<sh::Ref<PlayerBehaviour>> alivePlayersInHouse;
  sh::Ref<PlayerBehaviour> targetPlayer;
  sh::Ref<sh::Transform> firstNavigationPoint;
  sh::Ref<Room> nearestRoom;
  bool isPatroling = false;  // prowling the nearest player's room; set for the rest of the hunt
  float defaultSpeed = 0.f;
  bool preHuntStarted = false;

 private:
  sh::Routine IPreHunt();
  void BeginHunt();
  sh::Routine IHuntDuration();
  sh::Routine IKillDecision();
  PlayerBehaviour* FirstExposed() const;
  void Prowl(Ghost& ghost);
  bool ChooseProwlRoom(Ghost& ghost);
  void Chase(Ghost& ghost);

  Ghost* ghost_ = nullptr;
  sh::RoutineHandle preHunt_;
  sh::RoutineHandle duration_;
  sh::RoutineHandle killDecision_;
};

// The players panic and a pre-hunt sound plays for the type's preHuntDelay, then the hunt begins
// (with a lead-in of its own).
class PreHuntState : public IGhostState {
 public:
  float updatePeriod() override;  // the type's preHuntDelay
  void Start(Ghost& ghost) override;
  void Update(Ghost&) override {}
  void Stop(Ghost& ghost) override;

 private:
  Ghost* ghost_ = nullptr;
  sh::RoutineHandle wait_;
};
