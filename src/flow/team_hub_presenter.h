#pragma once
// The team's side of the hub window (on its object, with its own NetView, view id 1 on every peer):
// who comes and goes, whether this player leads the team (actor 1, who made the room), leaving, and
// the leader's start, which seeds every peer's random generator from the room name and loads the
// mission, so the draws every peer makes by itself (the hidden room) agree.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/mission_scene.h"
#include "flow/subscriptions.h"
#include "platform/core/event.h"
#include "platform/net/protocol.h"
#include "platform/netview/net_behaviour.h"
#include "platform/reflect/method_info.h"

namespace sh {
class NetSession;
}

class TeamHubPresenter : public sh::NetBehaviour {
  SH_CLASS(TeamHubPresenter, sh::NetBehaviour)

  static constexpr std::int32_t hubViewId = 1;
  static constexpr std::int32_t leaderActor = 1;
  // The scene a team's start may load.
  static constexpr std::string_view missionScene = kMissionScene;

  sh::Event<const sh::NetPlayer&> OnPlayerConected;
  sh::Event<const sh::NetPlayer&> OnPlayerDisconected;
  sh::Event<> OnRoomClosing;

  // The room's players in actor order (empty outside a room).
  std::vector<sh::NetPlayer> players() const;
  bool isLeader() const;

  // Makes the room invisible and closed, then sends LoadLevel to every peer.
  void StartGame(const std::string& levelName);
  // Leaves the team's room.
  void LeaveTeam();

  // Remote call from the leader: seeds the runtime's generator with RoomNames::SeedOf(room name),
  // then loads `levelName`. Refused (logged) from anyone but the leader, and for a scene that is no
  // mission.
  void LoadLevel(std::string levelName, const sh::CallInfo& call);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayerLeft(const sh::NetPlayer& player);
  sh::NetSession* Session() const;

  Subscriptions subscriptions_;
};
