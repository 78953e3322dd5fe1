/*
 * Plays the menu steps shared by the lobby tests: each finds the window it needs in one peer's
 * scene, gives that peer input, then steps the whole lobby until the next window appears. The
 * steps build on each other: start screen, teams window, then a hub by making or joining a team. A
 * step whose starting window is absent returns null, and the window a step returns belongs to the
 * current scene, so it must not be kept past a scene change.
 */
#include "flow/lobby_steps.h"

#include <gtest/gtest.h>

#include "flow/multiplayer_hub.h"
#include "flow/multiplayer_teams_manager.h"
#include "flow/start_screen_initer.h"
#include "platform/net/net_session.h"
#include "platform/ui/input_field.h"

namespace flow_test {

namespace {
// One second counted in frames of 1/60 s, so 5 * kSeconds allows 300 frames.
constexpr int kSeconds = 60;
}

SaveManager::PlayerData ProfileOf(const std::string& name, int skin, bool inGame) {
  // Even skins are male and odd ones female.
  const char* sex = skin % 2 == 0 ? "Male" : "Female";
  return SaveManager::PlayerData(name, skin, Difficulty::Easy, sex, inGame, 0, 1, 100);
}

StartScreenIniter* EnterStartScreen(FlowLobby& lobby, int peer, int skin) {
  FlowGame& game = lobby[peer];
  // Saved before Start, under the runtime's name, so labels in the hub read "peer0", "peer1" and
  // so on.
  game.SaveProfile(ProfileOf(game.Runtime().Name(), skin));
  game.Device().Start();
  lobby.Frames(3);
  EXPECT_EQ(game.SceneName(), "StartScreen");
  return game.Find<StartScreenIniter>();
}

MultiplayerHub* HubOf(FlowGame& game) { return game.Find<MultiplayerHub>(); }
MultiplayerTeamsManager* TeamsOf(FlowGame& game) { return game.Find<MultiplayerTeamsManager>(); }

MultiplayerTeamsManager* OpenTeams(FlowLobby& lobby, int peer) {
  FlowGame& game = lobby[peer];
  StartScreenIniter* start = game.Find<StartScreenIniter>();
  if (!start || !start->multiplayerPlayButton) {
    // Recorded without stopping the test: gtest's fatal assertions need a function that returns
    // void, so callers must check for null.
    ADD_FAILURE() << "peer " << peer << " is not on the start screen";
    return nullptr;
  }
  game.Tap(*start->multiplayerPlayButton);
  const bool arrived = lobby.RunUntil([&] { return TeamsOf(game) != nullptr; }, 5 * kSeconds);
  EXPECT_TRUE(arrived) << "peer " << peer << " did not reach the teams window";
  return TeamsOf(game);
}

MultiplayerHub* CreateTeam(FlowLobby& lobby, int peer) {
  FlowGame& game = lobby[peer];
  MultiplayerTeamsManager* teams = TeamsOf(game);
  if (!teams) return nullptr;
  game.Tap(*teams->createTeam);
  // The result is not checked here; after a timeout HubOf finds nothing and the caller gets null.
  lobby.RunUntil([&] { return HubOf(game) != nullptr; }, 3 * kSeconds);
  lobby.Frames(2);
  return HubOf(game);
}

MultiplayerHub* JoinByCode(FlowLobby& lobby, int peer, const std::string& code) {
  FlowGame& game = lobby[peer];
  MultiplayerTeamsManager* teams = TeamsOf(game);
  if (!teams) return nullptr;
  // Focus, text and Enter each get frames of their own, because the field must be in focus before
  // it can take the text and hold all of it when Enter arrives.
  game.Tap(*teams->inputField);
  lobby.Frames(3);
  game.Type(code);
  lobby.Frames(2);
  game.PressKey(sh::Key::Enter);
  lobby.RunUntil([&] { return HubOf(game) != nullptr; }, 3 * kSeconds);
  lobby.Frames(2);
  return HubOf(game);
}

std::string MakeTeam(FlowLobby& lobby) {
  for (int i = 0; i < lobby.Count(); ++i) {
    // The index is also the skin, so each peer has its own.
    EnterStartScreen(lobby, i, i);
    OpenTeams(lobby, i);
  }
  if (!CreateTeam(lobby, 0)) return {};
  const std::string code = lobby[0].Session().CurrentRoom()->name;
  // They join one after another, each waiting for its hub, so actor numbers follow the peers: peer
  // 0 is actor 1, peer 3 is actor 4.
  for (int i = 1; i < lobby.Count(); ++i) EXPECT_NE(JoinByCode(lobby, i, code), nullptr) << "peer " << i;
  lobby.Frames(3);
  return code;
}

}  // namespace flow_test
