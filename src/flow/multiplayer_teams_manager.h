#pragma once
// The lobby's first window: make a team (public or private), join a random public team, or join one
// by its code. Once in a team it hands over to the hub window; closing it leaves the lobby for the
// start screen.

#include <any>
#include <cstdint>
#include <string>

#include "core/window.h"
#include "flow/room_visibility_ticker.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

class MultiplayerStartScreenIniter;
class TeamConnecter;

class MultiplayerTeamsManager : public Window {
  SH_CLASS(MultiplayerTeamsManager, Window)

  // Injected.
  sh::Ref<MultiplayerStartScreenIniter> multiplayerIniter;
  // Authored.
  sh::Ref<sh::Button> createTeam;
  sh::Ref<sh::Button> joinRandomTeam;
  sh::Ref<sh::Button> joinByCode;
  sh::Ref<sh::InputField> inputField;
  sh::Ref<RoomVisibilityTicker> visibilityTicker;
  // Authored, optional: where a failed join or creation is explained.
  sh::Ref<sh::Text> errorText;
  // On its own object.
  sh::Ref<TeamConnecter> teamConnecter;

  // Its close button leaves the lobby (see Close).
  void Show(const std::any& data) override;
  // Closes, shows "Leaving multiplayer" and loads the start screen.
  void Close() override;

  void CreateTeam();
  void JoinRandomTeam();
  void JoinByCode();

 private:
  void Loading(const char* message);
  void CloseLoading();
  void OpenHub(const std::string& teamCode);
  void Failed(std::int16_t code, const std::string& message);

  sh::Ref<Window> loading_;
  bool hubOpened_ = false;
};
