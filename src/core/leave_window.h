#pragma once
// The lobby's "leave the team" dialogue: leaving takes the player out of the team's room, removes the
// players' room, closes every window and goes back to the teams window with the lobby background.

#include <any>

#include "core/window.h"
#include "platform/ui/button.h"

class MultiplayerStartScreenIniter;
class TeamHubPresenter;

class LeaveWindow : public Window {
  SH_CLASS(LeaveWindow, Window)

  // Injected.
  sh::Ref<MultiplayerStartScreenIniter> multiplayerIniter;
  // Authored.
  sh::Ref<sh::Button> leaveTeam;
  // Found when shown.
  sh::Ref<TeamHubPresenter> teamHubPresenter;

  void Show(const std::any& data) override;
  void LeaveTeam();
};
