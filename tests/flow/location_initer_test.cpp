// The mission's staged start on peers in lockstep over the in-memory transport: every peer reports,
// then spawns its player, then sets up the ghost, then lays out the starting tools; the host moves
// on only when every player in the room has reported in that stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "flow/location_initer.h"
#include "ghost/emf_broken_zone.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/ghost_world.h"
#include "location/room.h"
#include "platform/core/scene.h"
#include "platform/netview/net_view.h"
#include "platform/physics/rigidbody.h"
#include "player/player_behaviour.h"

namespace ghost_test {
namespace {

// Throws instead of returning null because it hands out a reference. gtest's ASSERT macros can't
// be used here, as they need a void function. Call it once the peer's mission scene has its
// bootstrap; ToolsLaidOut checks that first.
LocationIniter& Initer(sh::test::Peer& peer) {
  sh::GameObject* bootstrap = peer.FindByPath("Bootstrap");
  if (!bootstrap) throw std::runtime_error("no bootstrap in this peer's scene");
  return *bootstrap->GetComponent<LocationIniter>();
}
// Counts the players present in this peer's own scene, its own and the copies of other peers'
// players alike, so a complete room of four gives 4 on each peer.
int Players(sh::test::Peer& peer) { return static_cast<int>(peer.GetScene().FindObjectsOfType<PlayerBehaviour>().size()); }
GhostSync* Sync(sh::test::Peer& peer) { return peer.GetScene().FindObjectOfType<GhostSync>(); }
// A GhostSync without a profile counts as not ready, so the object alone doesn't pass for a ghost
// that has been set up.
bool GhostReady(sh::test::Peer& peer) {
  GhostSync* sync = Sync(peer);
  return sync && sync->currentProfile;
}
// Gives 0 while the peer has no bootstrap, so it can be polled from the first frame, when Initer
// would throw.
int ToolsLaidOut(sh::test::Peer& peer) {
  return peer.FindByPath("Bootstrap") ? static_cast<int>(Initer(peer).spawnedToolItems.size()) : 0;
}
// Returns indices into the team, not actor numbers.
std::vector<int> InRoom(MissionTeam& team) {
  std::vector<int> peers;
  for (int i = 0; i < team.Count(); ++i)
    if (team[i].InRoom()) peers.push_back(i);
  return peers;
}
// Peers that left the room are skipped, so they can't hold this back. The count must be exactly
// four: three tools or five both mean not started.
bool Started(MissionTeam& team) {
  for (int i : InRoom(team))
    if (ToolsLaidOut(team[i]) != 4) return false;
  return true;
}
// Reads the host's log, which marks the end of the report stage before any player has spawned.
bool AllReady(MissionTeam& team) { return team[0].Logged().Contains("Mission start: every player is ready"); }
// Uses EXPECT so that one run lists the errors of all peers instead of ending at the first.
void ExpectNoErrors(MissionTeam& team) {
  for (int i = 0; i < team.Count(); ++i)
    for (const sh::LogMessage& message : team[i].Logged().Messages())
      EXPECT_NE(message.level, sh::LogLevel::Error) << "peer " << i << ": " << message.text;
}

class StagedStart : public ::testing::TestWithParam<int> {};

TEST_P(StagedStart, CompletesInOrderAndEveryPeerEndsWithTheSameGhostAndTools) {
  const int peers = GetParam();
  MissionTeam team(peers, "staged-" + std::to_string(peers));
  ASSERT_TRUE(team.Start()) << team.Error();
  team.LoadMission();
  sh::test::Peer& host = team[0];

  // Time starts at 0 and the three marks at -1, so a negative mark means the event has not been
  // seen yet.
  float time = 0.f;
  float everyoneReady = -1.f;
  float firstSpawn = -1.f;
  float toolsOut = -1.f;
  // The cap of 600 frames turns a stalled start into a failure at the assertion below instead of
  // an endless loop.
  for (int frame = 0; frame < 600 && !Started(team); ++frame) {
    team.Harness().Frame();
    time += kFrame;
    int spawned = 0;
    int ghosts = 0;
    int laid = 0;
    // The three sums differ in kind: spawned adds up player copies over all scenes (up to 16 with
    // four peers), while ghosts and laid count peers.
    for (int i = 0; i < peers; ++i) {
      spawned += Players(team[i]);
      ghosts += GhostReady(team[i]) ? 1 : 0;
      laid += ToolsLaidOut(team[i]) > 0 ? 1 : 0;
    }
    // Must come before the spawn check. If both events fell in one frame, the other order would
    // report a missing ready message instead of a missing pause.
    if (everyoneReady < 0.f && host.Logged().Contains("Mission start: every player is ready")) everyoneReady = time;
    if (spawned > 0 && firstSpawn < 0.f) {
      firstSpawn = time;
      ASSERT_GE(everyoneReady, 0.f) << "a player spawned before every peer had reported";
      // Both times are sampled at the end of a frame, so the measured gap may fall short of the
      // real one by up to a frame.
      EXPECT_GE(firstSpawn - everyoneReady, 2.f - kFrame) << "the host waits 2 s after the last report";
    }
    // Checked on each frame that has a ghost, not just the first, so a player who vanishes during
    // the ghost stage is noticed too.
    if (ghosts > 0) {
      for (int i = 0; i < peers; ++i) EXPECT_EQ(Players(team[i]), peers) << "the ghost came before peer " << i << " saw everyone";
    }
    // Looks at the first frame with tools only. The ghosts sum comes from the same frame, so it
    // tells what was ready when they appeared.
    if (laid > 0 && toolsOut < 0.f) {
      toolsOut = time;
      EXPECT_EQ(ghosts, peers) << "tools came before every peer had its ghost";
    }
  }
  ASSERT_TRUE(Started(team)) << "the start did not complete";

  // The same ghost everywhere, with its brain on the host alone.
  GhostSync& hostSync = *Sync(host);
  Ghost* hostGhost = host.GetScene().FindObjectOfType<Ghost>();
  ASSERT_NE(hostGhost, nullptr);
  EXPECT_NE(hostGhost->CurrentState(), nullptr);
  for (int i = 0; i < peers; ++i) {
    SCOPED_TRACE("peer " + std::to_string(i));
    sh::test::Peer& peer = team[i];
    GhostSync& sync = *Sync(peer);
    EXPECT_EQ(sync.currentProfile->name, hostSync.currentProfile->name);
    ASSERT_TRUE(sync.ghostPresenter && sync.ghostPresenter->ghostView);
    // The views belong to different scenes, so the skin is compared by name and not by pointer.
    EXPECT_EQ(sync.ghostPresenter->ghostView->Name(), hostSync.ghostPresenter->ghostView->Name()) << "skin";
    EXPECT_FALSE(sync.ghostPresenter->ghostView->visibility());
    EXPECT_LT(glm::distance(sync.ghostPresenter->GetTransform().Position(), hostGhost->spawn), 0.05f) << "at the spawn";
    // The host is left out of the last two checks: its Ghost was required above.
    if (i == 0) continue;
    EXPECT_EQ(peer.GetScene().FindObjectOfType<Ghost>(), nullptr) << "only the host keeps the brain";
    EXPECT_EQ(peer.GetScene().FindObjectOfType<EMFBrokenZone>(true), nullptr) << "only the host keeps the zone";
  }
  ASSERT_TRUE(hostGhost->startRoom);
  EXPECT_EQ(hostGhost->startRoom->id(), 1);

  // Each peer spawned its own player at its place in the room, and everyone sees everyone.
  std::set<std::pair<int, int>> spots;
  for (int i = 0; i < peers; ++i) {
    EXPECT_EQ(Players(team[i]), peers);
    for (PlayerBehaviour* player : team[i].GetScene().FindObjectsOfType<PlayerBehaviour>()) {
      // Copies of other peers' players are skipped, so peer i is held against place i alone. Index
      // and place agree here because nobody has left and rejoined.
      if (!player->IsMine()) continue;
      const glm::vec3 at = player->GetTransform().Position();
      const glm::vec3 expected = Initer(team[i]).playerPositions[static_cast<std::size_t>(i)]->Position();
      EXPECT_LT(glm::distance(at, expected), 0.01f) << "peer " << i;
      // Cuts the position to a grid of 0.1 units: x = 1.23 becomes 12. The set drops repeats, so a
      // size equal to the number of peers proves that no two players share a spot.
      spots.insert({static_cast<int>(at.x * 10), static_cast<int>(at.z * 10)});
    }
    EXPECT_EQ(team[i].FindByPath("WaitingCamera"), nullptr) << "the waiting camera goes";
  }
  EXPECT_EQ(static_cast<int>(spots.size()), peers);

  // The four starting tools, named alike on every peer by view ids 15 to 18, in folder order.
  const char* order[] = {"Def_Cross", "EMFReader", "Note", "Sedative"};
  for (int i = 0; i < peers; ++i) {
    for (int t = 0; t < 4; ++t) {
      // The id ties a tool to its place in the order: t = 2 asks for view 17, which must be the
      // Note.
      sh::NetView* view = team[i].FindView(15 + t);
      ASSERT_NE(view, nullptr) << "peer " << i << " view " << 15 + t;
      EXPECT_EQ(view->Name(), order[t]);
      // The tolerance is wider than for players because a tool still has a rigid body and may have
      // moved while settling.
      EXPECT_LT(glm::distance(view->GetTransform().Position(), Initer(team[i]).toolsPositions[static_cast<std::size_t>(t)]->Position()), 0.3f);
      EXPECT_NE(view->GetComponent<sh::Rigidbody>(), nullptr) << "a rigid body while it settles";
    }
    EXPECT_EQ(team[i].GetScene().Find("Termometr"), nullptr) << "not a starting tool";
  }
  // Together with the next run this brackets the removal: the body of view 15 is still there after
  // 0.9 s, and all four are gone after 1.1 s.
  team.Harness().RunSeconds(0.9f);
  for (int i = 0; i < peers; ++i) EXPECT_NE(team[i].FindView(15)->GetComponent<sh::Rigidbody>(), nullptr);
  team.Harness().RunSeconds(0.2f);
  for (int i = 0; i < peers; ++i)
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(team[i].FindView(15 + t)->GetComponent<sh::Rigidbody>(), nullptr) << "peer " << i << " tool " << t;
  ExpectNoErrors(team);
}

// With one peer the host must get through each stage on its own report.
INSTANTIATE_TEST_SUITE_P(Peers, StagedStart, ::testing::Values(1, 2, 4));

// Frames for `peers` only until `done` holds.
bool RunOnlyUntil(MissionTeam& team, const std::vector<int>& peers, const std::function<bool()>& done, int frames) {
  // The condition is tested before each frame, so one that already holds costs no frame, and once
  // more after the last. Peers not listed stay in the room but get no frames, which is how the
  // tests silence them.
  for (int frame = 0; frame < frames; ++frame) {
    if (done()) return true;
    team.FrameOnly(peers);
  }
  return done();
}

TEST(StagedStartStages, ReportsOfOneStageNeverCountForTheNext) {
  MissionTeam team(2, "stages");
  ASSERT_TRUE(team.Start()) << team.Error();
  team.LoadMission();
  // Stops as soon as the host logs that everyone is ready, while its pause before spawning is
  // still running.
  ASSERT_TRUE(RunOnlyUntil(team, {0, 1}, [&] { return AllReady(team); }, 200));

  // A second report from the other peer lands during the pause; then that peer stops answering.
  Initer(team[1]).ReadyForNextInit();
  // One shared frame lets the extra report travel before peer 1 falls silent.
  team.FrameOnly({0, 1});
  ASSERT_TRUE(RunOnlyUntil(team, {0}, [&] { return Players(team[0]) == 1; }, 200)) << "the host spawns its own";
  for (int frame = 0; frame < 200; ++frame) team.FrameOnly({0});
  EXPECT_FALSE(GhostReady(team[0])) << "the early report did not stand in for the missing spawn report";

  // The spawn stage completes; the ghost stage waits for the other peer's own ghost.
  // Stop the other peer as soon as it has spawned and reported (before it can see the ghost stage).
  ASSERT_TRUE(RunOnlyUntil(team, {0, 1}, [&] { return Players(team[1]) == 2; }, 200));
  ASSERT_TRUE(RunOnlyUntil(team, {0}, [&] { return GhostReady(team[0]); }, 200));
  for (int frame = 0; frame < 200; ++frame) team.FrameOnly({0});
  // Had the two spawn reports been carried over, the host would have taken them for two ghost
  // reports and laid out tools without peer 1.
  EXPECT_EQ(ToolsLaidOut(team[0]), 0) << "spawn reports were cleared before the ghost stage";
  ASSERT_TRUE(team.Harness().RunUntil([&] { return Started(team); }, 300));
}

TEST(StagedStartStages, APeerThatLeavesNeitherStallsAStageNorCountsForAnother) {
  MissionTeam team(3, "leaver");
  ASSERT_TRUE(team.Start()) << team.Error();
  team.LoadMission();
  LocationIniter& host = Initer(team[0]);
  ASSERT_TRUE(RunOnlyUntil(team, {0, 1, 2}, [&] { return AllReady(team); }, 200));

  // Peer 1 stops answering; peer 2 spawns and reports, then leaves.
  ASSERT_TRUE(RunOnlyUntil(team, {0, 2}, [&] { return Players(team[0]) == 2 && host.playersNames.size() == 2; }, 300));
  // Read before disconnecting, as the number is needed afterwards to look for the leaver in the
  // host's session.
  const std::int32_t leaver = team[2].Actor();
  team[2].Session().Disconnect();
  // Peer 2 keeps getting frames so that its departure can reach the host.
  ASSERT_TRUE(RunOnlyUntil(team, {0, 2}, [&] { return !team[0].Session().FindPlayer(leaver); }, 300));
  for (int frame = 0; frame < 150; ++frame) team.FrameOnly({0});
  EXPECT_FALSE(GhostReady(team[0])) << "two reports, but one from a peer that left: peer 1 has not reported";

  // Peer 1 comes back to life: the stage counts the two players still in the room and goes on.
  ASSERT_TRUE(team.Harness().RunUntil([&] { return Started(team); }, 400));
  for (int i : {0, 1}) EXPECT_EQ(Players(team[i]), 2) << "peer " << i;
}

TEST(StagedStartStages, AReportFromAPeerWhoseSceneStartedFirstIsNotLost) {
  MissionTeam team(2, "early");
  ASSERT_TRUE(team.Start()) << team.Error();
  team.LoadMission(1);
  team.Harness().RunSeconds(3.f);  // the host is still in another scene
  EXPECT_FALSE(team[0].Logged().ContainsFragment("ReadyRequestToMaster")) << "nothing reached a scene without the bootstrap";
  team.LoadMission(0);
  // The start needs a report from both peers, so getting here shows that peer 1 was counted
  // although it loaded first.
  ASSERT_TRUE(team.Harness().RunUntil([&] { return Started(team); }, 400));
  ExpectNoErrors(team);
}

TEST(StagedStartStages, ATeamWhoseActorNumbersGrewPastFourSpawnsEveryoneSafely) {
  MissionTeam team(4, "grown");
  ASSERT_TRUE(team.Start()) << team.Error();
  // Three leave and three join, and the newcomers get fresh actor numbers instead of 2 to 4.
  for (int i : {1, 2, 3}) ASSERT_TRUE(team.Harness().Leave(i));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(team.Join().InRoom()) << team.Error();
  std::vector<std::int32_t> actors;
  for (const sh::NetPlayer& player : team[0].Session().Players()) actors.push_back(player.actorNumber);
  // Pins the situation under test: actor number minus one would give places 0, 4, 5 and 6, while
  // places 0 to 3 are expected.
  ASSERT_EQ(actors, (std::vector<std::int32_t>{1, 5, 6, 7}));

  team.LoadMission();
  ASSERT_TRUE(team.Harness().RunUntil([&] { return Started(team); }, 600));
  std::set<int> places;
  for (int i : InRoom(team)) {
    // The place is asked of the peer itself, because after the rejoining a team index need not
    // match it.
    const int place = Initer(team[i]).SpawnIndex();
    places.insert(place);
    EXPECT_EQ(Players(team[i]), 4);
    for (PlayerBehaviour* player : team[i].GetScene().FindObjectsOfType<PlayerBehaviour>()) {
      if (!player->IsMine()) continue;
      const glm::vec3 expected = Initer(team[i]).playerPositions[static_cast<std::size_t>(place)]->Position();
      EXPECT_LT(glm::distance(player->GetTransform().Position(), expected), 0.01f);
    }
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3})) << "places in actor order, not actor numbers";
  ExpectNoErrors(team);
}

// After the start: a phrase said on a member's peer reaches the host's ghost once, by way of every
// peer; a peer that speaks for someone else's player is not heard.
TEST(MissionPhrases, APhraseSaidOnAnyPeerReachesTheGhostOnTheHostOnce) {
  MissionTeam team(2, "phrases");
  ASSERT_TRUE(team.Start()) << team.Error();
  team.LoadMission();
  ASSERT_TRUE(team.Harness().RunUntil([&] { return Started(team); }, 400));
  Ghost& ghost = *team[0].GetScene().FindObjectOfType<Ghost>();
  const GhostProfile::LevelsModifier effect = ghost.profile->GetModifier(Phrase::GiveMeASign, false, true);
  // With an effect of zero the comparisons below would hold even if no phrase arrived.
  ASSERT_GT(effect.activity, 0);

  PlayerBehaviour* speaker = nullptr;
  PlayerBehaviour* hostsPlayerThere = nullptr;
  // Peer 1's scene holds two players; the conditional picks which of the two pointers receives
  // this one.
  for (PlayerBehaviour* player : team[1].GetScene().FindObjectsOfType<PlayerBehaviour>())
    (player->IsMine() ? speaker : hostsPlayerThere) = player;
  ASSERT_TRUE(speaker && hostsPlayerThere);
  speaker->GetTransform().SetPosition({8.f, 0.f, 0.5f});  // in the hall, next to the ghost's study
  team.Harness().RunSeconds(0.5f);                          // the host sees it there

  const float before = ghost.activity;
  speaker->OnLocalPlayerSaidPhrase(Phrase::GiveMeASign);
  team.Harness().RunFrames(5);
  // Exact equality also catches a double delivery, which would add the effect twice.
  EXPECT_FLOAT_EQ(ghost.activity, before + static_cast<float>(effect.activity));

  // Sent from peer 1 through its copy of the host's player, so the sender is not the owner.
  hostsPlayerThere->Rpc(&PlayerBehaviour::SaidPhraseToMasterGhost, sh::NetTarget::Host, Phrase::AreYouAngry);
  team.Harness().RunFrames(5);
  EXPECT_FLOAT_EQ(ghost.activity, before + static_cast<float>(effect.activity)) << "a forged phrase changes nothing";
  // Shows that the call reached the host and was refused; unchanged activity alone could also mean
  // that it got lost.
  EXPECT_TRUE(team[0].Logged().ContainsFragment("does not own this player"));
}

}  // namespace
}  // namespace ghost_test
