// One scripted hunt over the real room server: shadowhill-server on a free port of 127.0.0.1, the
// host in this process and a member in a process of its own, both headless in the fixture house.
// The member stands in the hall; the first hunt kills it (its own peer plays the dying screen, the
// host keeps the corpse); the second kills the host's player, and both peers open the results.
// Game time moves in fixed frame deltas; waits give the network a millisecond between frames and
// are bounded by a frame budget.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/windows_manager.h"
#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/haunt.h"
#include "ghost/hunt_states.h"
#include "ghost/screamer_scene.h"
#include "location/light_manager.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"
#include "support/peer_process.h"
#include "support/server_process.h"

namespace ghost_test {
namespace {

constexpr float kBudget = 300.f;  // game seconds of waiting at most (15,000 frames)
constexpr glm::vec3 kInTheHall{6.f, 0.f, 0.f};
const std::string kRoom = "real-hunt";

using sh::test::Has;
using sh::test::Lines;

// The other player's copy on this peer.
PlayerBehaviour* OtherPlayer(sh::test::Peer& peer) {
  for (PlayerBehaviour* player : peer.GetScene().FindObjectsOfType<PlayerBehaviour>())
    if (!player->IsMine()) return player;
  return nullptr;
}

// ---- the member, in its own process. It reports through `report`, one fact per line.

// It starts once the host has made the room.
int RunMember(const std::string& address, FILE* report) {
  Haunt haunt(kRoom, address, false);
  if (!haunt.Connect() || !haunt.Begin(2, kBudget)) {
    std::fprintf(report, "error %s\n", haunt.Error().c_str());
    return 3;
  }
  sh::test::Peer& me = haunt[0];
  PlayerBehaviour& mine = haunt.Own(0);
  haunt.Place(0, kInTheHall);
  bool panicked = false;
  bool lightsOut = false;
  bool seen = false;
  bool dyingScreen = false;
  if (haunt.RunUntil(
          [&] {
            panicked = panicked || mine.isPanicking();
            lightsOut = lightsOut || !haunt.Lights(0).currentLightStatus();
            seen = seen || haunt.Sync(0).ghostPresenter->ghostView->visibility();
            dyingScreen = mine.isDead && me.GetScene().FindObjectOfType<ScreamerScene>()->IsPlaying();
            return mine.isDead;
          },
          kBudget) < 0.f)
    return 4;
  std::fprintf(report, "panicked %d\nlights-out %d\nseen %d\ndying-screen %d\n", panicked, lightsOut, seen, dyingScreen);
  std::fprintf(report, "pre-hunt sounds %d\nhunt sounds %d\n", haunt.Starts(0, "PreHunt"), haunt.Starts(0, "Hunt0"));
  if (haunt.RunUntil([&] { return haunt.Sync(0).ResultsOpened(); }, kBudget) < 0.f) return 5;
  const PlayerBehaviour* host = OtherPlayer(me);
  std::fprintf(report, "host dead %d\n", host && host->isDead);
  std::fprintf(report, "corpse %d\n", host && host->skin && !host->skin->GetTransform().Parent());
  std::fprintf(report, "all dead %d\n", me.Logged().Contains("All players are dead"));
  for (const sh::LogMessage& m : me.Logged().Messages())
    if (m.level == sh::LogLevel::Error) std::fprintf(report, "error %s\n", m.text.c_str());
  std::fprintf(report, "done\n");
  std::fflush(report);
  me.Session().LeaveRoom();
  haunt.Run(0.4f);
  return 0;
}

TEST(RealServerHunt, AHuntKillsTheMemberThenTheHostAndBothPeersOpenTheResults) {
#ifndef SH_SERVER_BINARY
  GTEST_SKIP() << "shadowhill-server is not part of this build";
#else
  sh::test::ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start(SH_SERVER_BINARY, error)) << error;

  sh::test::PeerProcess memberProcess;
  ASSERT_TRUE(memberProcess.Start([&](FILE* report) { return RunMember(server.Address(), report); }, error)) << error;

  Haunt haunt(kRoom, server.Address(), true);
  ASSERT_TRUE(haunt.Connect()) << haunt.Error() << "\nserver log:\n" << server.Log();
  ASSERT_TRUE(memberProcess.Go());
  ASSERT_TRUE(haunt.Begin(2, kBudget)) << haunt.Error() << "\nserver log:\n" << server.Log();
  sh::test::Peer& host = haunt[0];
  Ghost& ghost = haunt.HostGhost();
  PlayerBehaviour& mine = haunt.Own(0);
  PlayerBehaviour* member = OtherPlayer(host);
  ASSERT_NE(member, nullptr);
  haunt.Place(0, kOutside);
  ASSERT_GE(haunt.RunUntil([&] { return glm::distance(member->GetTransform().Position(), kInTheHall) < 0.1f; }, kBudget),
            0.f)
      << "the member's place never arrived";

  // The first hunt: the member is the only player in the house.
  ghost.SetState<HuntState>();
  ASSERT_GE(haunt.RunUntil([&] { return member->isDead || memberProcess.Finished(); }, kBudget), 0.f);
  ASSERT_TRUE(member->isDead) << "the member's process ended first";
  EXPECT_FALSE(mine.isDead);
  EXPECT_TRUE(member->skin && !member->skin->GetTransform().Parent()) << "the corpse falls where it died";
  haunt.Run(0.1f);
  EXPECT_TRUE(ghost.IsCurrentState<IdleState>());

  // The second: the host's own player in the hall.
  haunt.Place(0, kInTheHall);
  haunt.Run(1.5f);
  ghost.SetState<HuntState>();
  ASSERT_GE(haunt.RunUntil([&] { return mine.isDead; }, kBudget), 0.f);
  const float opened = haunt.RunUntil([&] { return haunt.Sync(0).ResultsOpened(); }, kBudget);
  EXPECT_NEAR(opened, 7.f, 0.1f) << "1 s to notice, 6 s of real time";
  int windows = 0;
  for (const sh::Ref<Window>& window : host.GetScene().FindObjectOfType<WindowsManager>()->windows())
    if (window && window->Name() == "MissionResults") ++windows;
  EXPECT_EQ(windows, 1);

  haunt.RunUntil([&] { return memberProcess.Finished(); }, kBudget);
  const std::vector<std::string> report = memberProcess.ReadReport(std::chrono::seconds(5));
  ASSERT_TRUE(memberProcess.Finished()) << "the member did not finish; it reported:\n" << Lines(report);
  EXPECT_TRUE(memberProcess.ExitedCleanly()) << Lines(report);
  for (const char* line : {"panicked 1", "lights-out 1", "seen 1", "dying-screen 1", "pre-hunt sounds 1",
                           "hunt sounds 1", "host dead 1", "corpse 1", "all dead 1", "done"})
    EXPECT_TRUE(Has(report, line)) << line << "\n" << Lines(report);
  for (const std::string& line : report) EXPECT_NE(line.rfind("error ", 0), 0u) << line;
  EXPECT_EQ(haunt.Errors(), "");
  haunt.Run(1.f);  // the member's leaving reaches the host
  EXPECT_EQ(server.Stop(), 0) << server.Log();
#endif
}

}  // namespace
}  // namespace ghost_test
