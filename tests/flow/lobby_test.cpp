// The lobby on several peers in lockstep over the in-memory room server, played with taps and keys
// on the shipped scenes: team codes and offline names, joining by a lower-case code, the hub's
// places as members leave and join (places, not actor numbers), the leader's start and its refusal
// while a member is still in a mission, the seed every peer takes from the room name, a start from
// anyone but the leader, the leader leaving, random teams and taken codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>

#include "core/leave_window.h"
#include "core/loading_screen.h"
#include "core/scene_loader.h"
#include "flow/game_network.h"
#include "flow/lobby_steps.h"
#include "flow/mission_checks.h"
#include "flow/multiplayer_hub.h"
#include "flow/multiplayer_start_screen_initer.h"
#include "flow/multiplayer_teams_manager.h"
#include "flow/players_room.h"
#include "flow/room_names.h"
#include "flow/room_visibility_ticker.h"
#include "flow/team_connecter.h"
#include "flow/team_hub_presenter.h"
#include "platform/core/format.h"
#include "platform/core/random.h"
#include "platform/netview/net_view.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/world_text.h"

namespace flow_test {
namespace {

constexpr int kSecond = 60;

TEST(RoomNames, TeamCodesAndOfflineNamesKeepTheirPatternsOverManyDraws) {
  sh::Random random(20240611u);
  const std::regex code("[A-Y]{3}[0-8]{2}");
  const std::regex offline("[0-8][a-y][A-Y]");
  std::set<char> codeLetters, codeDigits, offlineChars;
  for (int i = 0; i < 20000; ++i) {
    const std::string c = RoomNames::MakeTeamCode(random);
    ASSERT_TRUE(std::regex_match(c, code)) << c;
    codeLetters.insert(c.begin(), c.begin() + 3);
    codeDigits.insert(c.begin() + 3, c.end());
    const std::string o = RoomNames::MakeOfflineRoomName(random);
    ASSERT_TRUE(std::regex_match(o, offline)) << o;
    offlineChars.insert(o.begin(), o.end());
  }
  // Every allowed character turns up, the last of each range ("Z", "z", 9) never.
  EXPECT_EQ(codeLetters.size(), 25u);
  EXPECT_EQ(codeDigits.size(), 9u);
  EXPECT_EQ(offlineChars.size(), 9u + 25u + 25u);
  EXPECT_EQ(*codeLetters.rbegin(), 'Y');
  EXPECT_EQ(*codeDigits.rbegin(), '8');
  // What a player types becomes the room's name; the seed is the same on every device.
  EXPECT_EQ(RoomNames::TeamCodeFromInput(" abc12\t"), "ABC12");
  EXPECT_EQ(RoomNames::SeedOf("ABC12"), sh::Fnv1a32("ABC12"));
  EXPECT_EQ(RoomNames::SeedOf("ABC12"), 0x997c3394u) << "FNV-1a of the bytes, fixed for every peer";
  EXPECT_NE(RoomNames::SeedOf("ABC12"), RoomNames::SeedOf("ABC13"));
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The actor standing in each place of a peer's hub (0: the place is free).
std::vector<int> Places(MultiplayerHub& hub) {
  std::vector<int> places(hub.playerPositions().size(), 0);
  for (const MultiplayerHub::PlayerPresenter& p : hub.playerPresenters())
    if (p.slot >= 0) places[static_cast<std::size_t>(p.slot)] = p.actorNumber;
  return places;
}

std::vector<bool> Free(MultiplayerHub& hub) {
  std::vector<bool> free;
  for (const MultiplayerHub::Position& p : hub.playerPositions()) free.push_back(p.isAvailable);
  return free;
}

// The leave button, then the dialogue's leave.
void LeaveTeam(FlowLobby& lobby, int peer) {
  FlowGame& game = lobby[peer];
  MultiplayerHub* hub = HubOf(game);
  ASSERT_NE(hub, nullptr);
  game.PressKey(sh::Key::Escape);
  lobby.Frames(3);
  LeaveWindow* leave = game.Find<LeaveWindow>();
  ASSERT_NE(leave, nullptr);
  game.Tap(*leave->leaveTeam);
  lobby.Frames(10);
  ASSERT_NE(TeamsOf(game), nullptr);
}

TEST(Lobby, ALowerCaseCodeJoinsTheTeamAndBothSeeEachOther) {
  FlowLobby lobby(2);
  for (int i = 0; i < 2; ++i) {
    EnterStartScreen(lobby, i, i + 1);
    ASSERT_NE(OpenTeams(lobby, i), nullptr);
  }
  MultiplayerHub* leaderHub = CreateTeam(lobby, 0);
  ASSERT_NE(leaderHub, nullptr);
  const std::string code = lobby[0].Session().CurrentRoom()->name;
  EXPECT_TRUE(std::regex_match(code, std::regex("[A-Y]{3}[0-8]{2}"))) << code;
  EXPECT_EQ(leaderHub->teamCodeField->GetText(), code);

  MultiplayerHub* memberHub = JoinByCode(lobby, 1, Lower(code));
  ASSERT_NE(memberHub, nullptr);
  lobby.Frames(3);
  EXPECT_EQ(lobby[1].Session().CurrentRoom()->name, code);
  EXPECT_EQ(memberHub->teamCodeField->GetText(), code);
  for (MultiplayerHub* hub : {leaderHub, memberHub}) {
    SCOPED_TRACE(hub->GetRuntime().Name());
    EXPECT_EQ(Places(*hub), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(hub->playersCount->GetText(), "Count of players: 2");
    std::set<std::string> labels;
    for (const auto& p : hub->playerPresenters()) labels.insert(p.playerNickname->GetComponent<sh::WorldText>()->GetText());
    EXPECT_EQ(labels, (std::set<std::string>{"peer0", "peer1"}));
  }
  // Each character is the member's chosen skin, at its place, in the players' room.
  const auto& presenters = leaderHub->playerPresenters();
  EXPECT_EQ(presenters[1].playerSkin->Name(), "Clara");  // skin 2
  EXPECT_EQ(presenters[0].playerSkin->GetTransform().Position(),
            leaderHub->playerPositions()[0].position->Position());
  EXPECT_NE(presenters[0].playerSkin->GetTransform().Parent()->GetGameObject().GetComponent<PlayersRoom>(), nullptr);
  // Only the leader may start; only the host sees the visibility control.
  EXPECT_TRUE(leaderHub->startGame->GetGameObject().ActiveSelf());
  EXPECT_FALSE(memberHub->startGame->GetGameObject().ActiveSelf());
  EXPECT_TRUE(leaderHub->visibilityConfigPanel);
  EXPECT_FALSE(memberHub->visibilityConfigPanel);
  // The hubs share one identity.
  EXPECT_EQ(leaderHub->GetComponent<sh::NetView>()->ViewId(), 1);
  EXPECT_EQ(memberHub->GetComponent<sh::NetView>()->ViewId(), 1);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(lobby[i].Errors(), std::vector<std::string>{}) << i;
}

TEST(Lobby, PlacesAreTakenAndFreedAsTheTableOfTheDesignSays) {
  FlowLobby lobby(4);
  for (int i = 0; i < 4; ++i) {
    EnterStartScreen(lobby, i, i);
    ASSERT_NE(OpenTeams(lobby, i), nullptr);
  }
  MultiplayerHub* hub = CreateTeam(lobby, 0);
  ASSERT_NE(hub, nullptr);
  const std::string code = lobby[0].Session().CurrentRoom()->name;
  ASSERT_NE(JoinByCode(lobby, 1, code), nullptr);

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> places;
    std::vector<bool> free;
    int count;
  };
  const std::vector<Step> steps = {
      {"two in the hub", [] {}, {1, 2, 0, 0}, {false, false, true, true}, 2},
      {"a third joins and takes place 2", [&] { JoinByCode(lobby, 2, code); }, {1, 2, 3, 0},
       {false, false, false, true}, 3},
      {"the second leaves and frees place 1", [&] { LeaveTeam(lobby, 1); }, {1, 0, 3, 0},
       {false, true, false, true}, 2},
      {"a fourth joins and takes place 1", [&] { JoinByCode(lobby, 3, code); }, {1, 4, 3, 0},
       {false, false, false, true}, 3},
      {"the third leaves: place 2 is free, place 1 stays taken", [&] { LeaveTeam(lobby, 2); }, {1, 4, 0, 0},
       {false, false, true, true}, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    lobby.Frames(5);
    EXPECT_EQ(Places(*hub), step.places);
    EXPECT_EQ(Free(*hub), step.free);
    EXPECT_EQ(hub->playersCount->GetText(), sh::Format("Count of players: {0}", step.count));
    EXPECT_EQ(static_cast<int>(hub->playerPresenters().size()), step.count);
  }
}

TEST(Lobby, ATeamThatChangedStandsInPlacesNotByActorNumber) {
  FlowLobby lobby(4);
  const std::string code = MakeTeam(lobby);  // actors 1 to 4
  ASSERT_FALSE(code.empty());
  LeaveTeam(lobby, 1);
  LeaveTeam(lobby, 2);
  ASSERT_NE(JoinByCode(lobby, 1, code), nullptr);  // actor 5
  ASSERT_NE(JoinByCode(lobby, 2, code), nullptr);  // actor 6
  lobby.Frames(5);
  EXPECT_EQ(lobby[1].Session().LocalPlayer().actorNumber, 5);
  EXPECT_EQ(lobby[2].Session().LocalPlayer().actorNumber, 6);
  // Those who came back see the members in actor order, place by place (actor 6 stands in the
  // fourth place: the numbers run past the room's four places).
  for (int peer : {1, 2}) {
    SCOPED_TRACE(peer);
    MultiplayerHub* hub = HubOf(lobby[peer]);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(Places(*hub), (std::vector<int>{1, 4, 5, 6}));
  }
  // The leader, who saw them come and go, filled the places as they freed.
  EXPECT_EQ(Places(*HubOf(lobby[0])), (std::vector<int>{1, 5, 6, 4}));
  // A member back from a mission (the hub scene loaded again while still in the room) stands the
  // team in order too.
  SceneLoader::LoadScene(lobby[2].Runtime(), "MultiplayerHub");
  lobby.Frames(5);
  MultiplayerHub* again = HubOf(lobby[2]);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Places(*again), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(again->SlotOf(6), 3);
  EXPECT_EQ(again->teamCodeField->GetText(), code);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lobby[i].Errors(), std::vector<std::string>{}) << i;
}

TEST(Lobby, TheStartIsRefusedWhileAMemberIsStillInAMission) {
  FlowLobby lobby(2);
  const std::string code = MakeTeam(lobby);
  ASSERT_FALSE(code.empty());
  {
    sh::Runtime::Scope scope(lobby[1].Runtime());
    SaveManager(lobby[1].Runtime()).SetInGameStatus(true);  // as the mission's bootstrap does
  }
  lobby.Frames(5);
  MultiplayerHub* hub = HubOf(lobby[0]);
  ASSERT_NE(hub, nullptr);
  lobby[0].PressKey(sh::Key::Enter);
  lobby.Frames(2);
  sh::CanvasGroup& error = *hub->startGameErrorText;
  // It fades in over a second, holds 3 s, fades out over a second.
  lobby.Frames(kSecond / 2);
  EXPECT_GT(error.Alpha(), 0.3f);
  EXPECT_LT(error.Alpha(), 0.7f);
  lobby.Frames(kSecond);
  EXPECT_FLOAT_EQ(error.Alpha(), 1.f);
  lobby.Frames(2 * kSecond);
  EXPECT_FLOAT_EQ(error.Alpha(), 1.f);
  lobby.Frames(kSecond * 5 / 2);
  EXPECT_FLOAT_EQ(error.Alpha(), 0.f);
  // Nothing started: the room is still open and public and nobody loaded anything.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(lobby[i].Session().CurrentRoom()->open);
    EXPECT_TRUE(lobby[i].Session().CurrentRoom()->visible);
    EXPECT_EQ(lobby[i].SceneName(), "MultiplayerHub");
    EXPECT_FALSE(lobby[i].Logged().ContainsFragment("LoadLevel"));
  }
}

TEST(Lobby, TheLeadersStartSeedsEveryPeerFromTheRoomNameAndLoadsTheMission) {
  FlowLobby lobby(3);
  const std::string code = MakeTeam(lobby);
  ASSERT_FALSE(code.empty());
  lobby[0].Tap(*HubOf(lobby[0])->startGame);
  ASSERT_TRUE(lobby.RunUntil(
      [&] {
        for (int i = 0; i < 3; ++i)
          if (lobby[i].SceneName() != "Shadow Hill House") return false;
        return true;
      },
      2 * kSecond));
  const std::string seeded =
      sh::Format("LoadLevel Shadow Hill House: the generator is seeded with {0} from room {1}", RoomNames::SeedOf(code), code);
  const std::string hidden = HiddenRoomOf(lobby[0].Scene());
  EXPECT_NE(hidden, "none");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lobby[i].Logged().Count(sh::LogLevel::Info, seeded), 1);
    EXPECT_EQ(HiddenRoomOf(lobby[i].Scene()), hidden);
    EXPECT_FALSE(lobby[i].Session().CurrentRoom()->open);
    EXPECT_FALSE(lobby[i].Session().CurrentRoom()->visible);
  }
  // The same draws follow on every peer.
  const std::uint32_t next = lobby[0].Runtime().Random().NextUInt();
  for (int i = 1; i < 3; ++i) EXPECT_EQ(lobby[i].Runtime().Random().NextUInt(), next) << i;
}

TEST(Lobby, OnlyTheLeaderStartsAMission) {
  FlowLobby lobby(2);
  ASSERT_FALSE(MakeTeam(lobby).empty());
  TeamHubPresenter* member = lobby[1].Find<TeamHubPresenter>();
  ASSERT_NE(member, nullptr);
  {
    sh::Runtime::Scope scope(lobby[1].Runtime());
    member->Rpc(&TeamHubPresenter::LoadLevel, sh::NetTarget::All, std::string("Shadow Hill House"));
  }
  lobby.Frames(5);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(lobby[i].Logged().Contains(
        sh::LogLevel::Warning, "LoadLevel from actor 2 refused: only the team's leader starts a mission"));
    EXPECT_EQ(lobby[i].SceneName(), "MultiplayerHub");
  }
  // Nor does the leader load a scene that is no mission.
  {
    sh::Runtime::Scope scope(lobby[0].Runtime());
    lobby[0].Find<TeamHubPresenter>()->Rpc(&TeamHubPresenter::LoadLevel, sh::NetTarget::All, std::string("StartScreen"));
  }
  lobby.Frames(5);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(lobby[i].Logged().Contains(sh::LogLevel::Warning, "LoadLevel refused: \"StartScreen\" is not a mission"));
    EXPECT_EQ(lobby[i].SceneName(), "MultiplayerHub");
  }
}

TEST(Lobby, WhenTheLeaderLeavesTheOthersGoBackToTheTeams) {
  FlowLobby lobby(3);
  ASSERT_FALSE(MakeTeam(lobby).empty());
  LeaveTeam(lobby, 0);
  lobby.Frames(10);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    FlowGame& game = lobby[i];
    EXPECT_FALSE(game.Session().InRoom());
    EXPECT_NE(TeamsOf(game), nullptr);
    EXPECT_EQ(HubOf(game), nullptr);
    EXPECT_EQ(game.Find<PlayersRoom>(), nullptr);
    ASSERT_NE(game.Scene().Find("Main camera"), nullptr);
    EXPECT_TRUE(game.Find<MultiplayerStartScreenIniter>()->background->ActiveSelf());
    EXPECT_EQ(game.Scene().FindObjectsOfType<Window>().size(), 1u) << "only the teams window";
  }
  // And they can make a new team from there.
  EXPECT_NE(CreateTeam(lobby, 1), nullptr);
}

TEST(Lobby, ARandomJoinWithNoTeamOpenMakesAPublicTeamWhichTheNextFinds) {
  FlowLobby lobby(2);
  for (int i = 0; i < 2; ++i) {
    EnterStartScreen(lobby, i, 0);
    ASSERT_NE(OpenTeams(lobby, i), nullptr);
  }
  lobby[0].Tap(*TeamsOf(lobby[0])->joinRandomTeam);
  lobby.Frames(2);
  EXPECT_EQ(lobby[0].Find<LoadingScreen>()->text, "Connecting to random team");
  ASSERT_TRUE(lobby.RunUntil([&] { return HubOf(lobby[0]) != nullptr; }, kSecond));
  EXPECT_TRUE(lobby[0].Session().CurrentRoom()->visible);
  lobby[1].Tap(*TeamsOf(lobby[1])->joinRandomTeam);
  ASSERT_TRUE(lobby.RunUntil([&] { return HubOf(lobby[1]) != nullptr; }, kSecond));
  EXPECT_EQ(lobby[1].Session().CurrentRoom()->name, lobby[0].Session().CurrentRoom()->name);
  EXPECT_EQ(lobby[1].Find<LoadingScreen>(), nullptr);
  // The leader makes the team private; a later random join finds nothing and makes its own.
  lobby[0].Tap(*HubOf(lobby[0])->visibilityTicker->button);
  lobby.Frames(5);
  EXPECT_FALSE(lobby[1].Session().CurrentRoom()->visible);
}

TEST(Lobby, ATakenCodeMakesAFreshPrivateTeamAndAnUnknownCodeJoinsNothing) {
  FlowLobby lobby(2);
  for (int i = 0; i < 2; ++i) {
    EnterStartScreen(lobby, i, 0);
    ASSERT_NE(OpenTeams(lobby, i), nullptr);
  }
  // Peer 1 holds the room named by the code peer 0 will draw first.
  TeamConnecter* connecter = TeamsOf(lobby[0])->teamConnecter.Get();
  connecter->SeedCodes(7);
  sh::Random foresee(7);
  const std::string taken = RoomNames::MakeTeamCode(foresee);
  const std::string next = RoomNames::MakeTeamCode(foresee);
  ASSERT_TRUE(lobby[1].Session().CreateRoom(taken));
  ASSERT_TRUE(lobby.RunUntil([&] { return lobby[1].Session().InRoom(); }, kSecond));
  // (peer 1's teams window took the room it made as its team)
  ASSERT_NE(CreateTeam(lobby, 0), nullptr);
  EXPECT_EQ(lobby[0].Session().CurrentRoom()->name, next);
  EXPECT_FALSE(lobby[0].Session().CurrentRoom()->visible) << "the retry is private";

  // A code that names no room: the loading message closes, the teams window stays and says why.
  FlowLobby other(1);
  EnterStartScreen(other, 0, 0);
  ASSERT_NE(OpenTeams(other, 0), nullptr);
  EXPECT_EQ(JoinByCode(other, 0, "QQQ11"), nullptr);
  EXPECT_EQ(other[0].Find<LoadingScreen>(), nullptr);
  ASSERT_NE(TeamsOf(other[0]), nullptr);
  EXPECT_FALSE(TeamsOf(other[0])->errorText->GetText().empty());
}

}  // namespace
}  // namespace flow_test
