#pragma once
// What the leave-team dialogue needs of the lobby, at its smallest: the hub's presenter leaves the
// room, the lobby's bootstrap shows or hides its background, and the players' room is the object
// the dialogue removes. The lobby's own work (teams, the hub window, the players' room data, the
// bootstrap's wiring) comes with the lobby and completes these classes there.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/netview/net_behaviour.h"

// On the hub window's object, with its own NetView.
class TeamHubPresenter : public sh::NetBehaviour {
  SH_CLASS(TeamHubPresenter, sh::NetBehaviour)

  // Leaves the team's room.
  void LeaveTeam();
};

// The "MultiplayerHub" scene's bootstrap.
class MultiplayerStartScreenIniter : public sh::Behaviour {
  SH_CLASS(MultiplayerStartScreenIniter, sh::Behaviour)

  // Authored: the full-screen background image.
  sh::Ref<sh::GameObject> background;

  void SetBackgroundActive(bool isActive);
};

// The small 3D room the team's characters stand in (the root of "Prefabs/PlayersRoom").
class PlayersRoom : public sh::Behaviour {
  SH_CLASS(PlayersRoom, sh::Behaviour)

  // Authored.
  std::vector<sh::Ref<sh::Transform>> positions;
  sh::Ref<sh::Transform> camera;
};
