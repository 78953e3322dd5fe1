#pragma once
// The steps a player takes through the menus, as the scripted player's taps and keys: into the start
// screen with a profile, to the lobby, making a team, joining one by its code.

#include <string>

#include "flow/flow_game.h"

class MultiplayerHub;
class MultiplayerTeamsManager;
class StartScreenIniter;

namespace flow_test {

// A profile named after the peer, with skin `skin`.
SaveManager::PlayerData ProfileOf(const std::string& name, int skin, bool inGame = false);

// The start screen shown with `profile` saved (frames of the whole lobby run meanwhile).
StartScreenIniter* EnterStartScreen(FlowLobby& lobby, int peer, int skin = 0);
// From the start screen to the lobby's teams window, by a tap on "Play with a team".
MultiplayerTeamsManager* OpenTeams(FlowLobby& lobby, int peer);
// Taps "Create a team" and waits for the hub.
MultiplayerHub* CreateTeam(FlowLobby& lobby, int peer);
// Types `code` into the code field and presses Enter; waits for the hub (null when none opens).
MultiplayerHub* JoinByCode(FlowLobby& lobby, int peer, const std::string& code);
// The open hub window of a peer, or null.
MultiplayerHub* HubOf(FlowGame& game);
MultiplayerTeamsManager* TeamsOf(FlowGame& game);
// Start screen, lobby and a team for peer 0; the others join it by its code.
std::string MakeTeam(FlowLobby& lobby);

}  // namespace flow_test
