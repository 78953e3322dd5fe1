// The ghost's network side on 1, 2 and 4 peers: each of GhostSync's sixteen effect calls sent
// through its sending operation, carried out on every peer when the host sends it and dropped on
// every peer when another peer forges a host-only one; the random screams; the host's own check of
// the configuration before it obeys ChangeToSecretRoomState; the ghost's death on every peer; the
// ghost's body following the host's on every peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "core/windows_manager.h"
#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/haunt.h"
#include "ghost/hunt_states.h"
#include "ghost/secret_room_state.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/room.h"
#include "mission/game_data_collector.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"
#include "player/camera_shake.h"
#include "player/player_behaviour.h"

namespace ghost_test {
namespace {

// Checks the ghost's network side by acting through one peer's GhostSync, running frames so that
// the calls arrive, and then looking at each peer's own copy. Peer 0 is the host, and the last
// peer, Count() - 1, plays the other sender; in a team of one both are the same peer. The remote
// calls are driven from a table of how to send each one and how to recognise its effect. Screams,
// secret room requests, the ghost's death and its walking body have fixtures of their own.
constexpr glm::vec3 kPrintAt{8.f, 1.2f, 1.5f};

// ---- every remote call

struct RemoteCall {
  // Has to equal the name in the "Dropped host-authority RPC" message, because the test builds the
  // text it looks for from it.
  const char* name;
  // True if a member's call must change nothing and be logged as dropped on each peer; false if it
  // must work whoever sends it.
  bool hostOnly;
  // Sent through the sending operation on peer `from`.
  std::function<void(Haunt&, int from)> send;
  // Its effect, as peer `peer` sees it.
  std::function<bool(Haunt&, int peer)> done;
  // What the call needs to have an effect, done by the host first.
  std::function<void(Haunt&)> prepare = [](Haunt&) {};
};
// Lets GoogleTest print a case by its name. It is found through the type's namespace, so it has to
// stay in the same one as RemoteCall.
void PrintTo(const RemoteCall& c, std::ostream* out) { *out << c.name; }

// Asks for both halves of the hunt's conditions, the darkness and the locked switch. SetUp turns
// the lighting on, so the darkness has to come from the call.
bool HouseLocked(Haunt& h, int peer) {
  return !h.Lights(peer).currentLightStatus() && h[peer].GetScene().FindObjectOfType<LightSwitcher>()->locked;
}

// Each effect must be absent before the call is sent, since the test checks that first. Calls that
// end something therefore start it in prepare: SyncStopPanic needs players in panic and
// SyncStopSound a sound that is playing.
const RemoteCall kRemoteCalls[] = {
    {"SetHuntConditions", true, [](Haunt& h, int from) { h.Sync(from).SetHunt(true); }, HouseLocked},
    {"SyncSetFearValue", true, [](Haunt& h, int from) { h.Sync(from).SetFearValue(37); },
     [](Haunt& h, int peer) { return h.Sync(peer).fearValue == 37; }},
    {"SyncSetGhostVisibility", true, [](Haunt& h, int from) { h.Sync(from).SetGhostVisibility(true); },
     [](Haunt& h, int peer) { return h.Sync(peer).ghostPresenter->ghostView->visibility(); }},
    {"SyncKill", true, [](Haunt& h, int from) { h.Sync(from).Kill(&h.Player(0, from)); },
     [](Haunt& h, int peer) { return h.Player(0, peer).isDead; }},
    {"SyncTryDoPanic", true, [](Haunt& h, int from) { h.Sync(from).DoPlayersPanic(); },
     [](Haunt& h, int peer) { return h.Own(peer).isPanicking(); }},
    {"SyncStopPanic", true, [](Haunt& h, int from) { h.Sync(from).StopPlayersPanic(); },
     [](Haunt& h, int peer) { return !h.Own(peer).isPanicking(); },
     [](Haunt& h) { h.Sync(0).DoPlayersPanic(); }},
    {"SyncStopSound", true, [](Haunt& h, int from) { h.Sync(from).StopSound(); },
     [](Haunt& h, int peer) { return !h.Sync(peer).ghostPresenter->audioSource->IsPlaying(); },
     [](Haunt& h) { h.Sync(0).PlayHuntSound(0); }},
    {"SyncSetHandPrint", true, [](Haunt& h, int from) { h.Sync(from).SetHandPrint(kPrintAt, {0.f, 90.f, 0.f}); },
     [](Haunt& h, int peer) {
       // Find gives null until the print exists, so the pointer is tested before the position.
       const sh::GameObject* print = h[peer].GetScene().Find("UVClue");
       return print && glm::distance(print->GetTransform().Position(), kPrintAt) < 1e-4f;
     }},
    {"SyncKillGhost", false, [](Haunt& h, int from) { h.Sync(from).KillGhost(); },
     [](Haunt& h, int peer) { return h.Sync(peer).IsDying(); }},
    {"SyncEndGame", true, [](Haunt& h, int from) { h.Sync(from).EndGame(); },
     [](Haunt& h, int peer) { return h[peer].Logged().Contains("ISyncEndGame started"); }},
    {"SyncPlayHuntSound", true, [](Haunt& h, int from) { h.Sync(from).PlayHuntSound(1); },
     [](Haunt& h, int peer) { return h.Starts(peer, "Hunt02") == 1; }},
    {"SyncPlayPreHuntSound", true, [](Haunt& h, int from) { h.Sync(from).PlayPreHuntSound(2); },
     [](Haunt& h, int peer) { return h.Starts(peer, "PreHunt03") == 1; }},
    {"ChangeToSecretRoomState", false, [](Haunt& h, int from) { h.Sync(from).RequestChangeToSecretRoomState(); },
     [](Haunt& h, int) { return h.HostGhost().IsCurrentState<SecretRoomState>(); },
     [](Haunt& h) { h.ConfigureToMatch(); }},
    {"PlaySuccessConfigSound", false, [](Haunt& h, int from) { h.Sync(from).TriggerSuccessConfigSound(); },
     [](Haunt& h, int peer) { return h.Starts(peer, "SuccessConfig") == 1; }},
    {"SyncPlayScreamSound", true,
     [](Haunt& h, int from) { h.Sync(from).PlayScreamSound(h.Sync(from).ghostScreamsList.at(3)); },
     [](Haunt& h, int peer) { return h.Starts(peer, "Scream04") == 1; }},
    {"PerformExorcismEffect", false,
     [](Haunt& h, int from) { h.Sync(from).Rpc(&GhostSync::PerformExorcismEffect, sh::NetTarget::All, true); },
     [](Haunt& h, int peer) {
       // The call has two effects, the blinking ghost and the shaking camera, and both have to
       // show on the same peer.
       return h.Sync(peer).IsBlinking() && h[peer].GetScene().FindObjectOfType<CameraShake>()->IsShaking();
     }},
};

class RemoteCalls : public ::testing::TestWithParam<std::tuple<int, RemoteCall>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haunt_.Start()) << haunt_.Error();
    // Set on each peer separately, so that a dark house later on is the work of the call under
    // test.
    for (int peer : haunt_.Peers()) haunt_.Lights(peer).SetLighting(true);
    // Everybody in the hall, beside the ghost's study: in the house, out of the ghost's room.
    for (int owner : haunt_.Peers()) haunt_.Place(owner, kHallMiddle + glm::vec3(0.f, 0.f, 0.4f * static_cast<float>(owner)));
    haunt_.Run(0.1f);
  }
  const RemoteCall& Call() const { return std::get<1>(GetParam()); }
  // Asks each peer in turn, so an effect that reached only the sender or only the host fails with
  // the number of the peer that lacks it.
  void ExpectEverywhere(bool done, const char* what) {
    for (int peer : haunt_.Peers()) EXPECT_EQ(Call().done(haunt_, peer), done) << what << ", peer " << peer;
  }

  Haunt haunt_{std::get<0>(GetParam()), std::string("calls-") + std::get<1>(GetParam()).name};
};

TEST_P(RemoteCalls, TheHostsCallIsCarriedOutEverywhereAnotherPeersOnlyWhereAnyPeerMaySendIt) {
  // Zero in a team of one, where there is no other peer to send from and the member's part is left
  // out.
  const int member = haunt_.Count() - 1;
  Call().prepare(haunt_);
  haunt_.Run(0.2f);
  // An effect that was there already would make the later checks pass without the call having done
  // anything.
  ExpectEverywhere(false, "before the call");
  if (member > 0) {
    Call().send(haunt_, member);
    haunt_.Run(0.2f);
    // A host-only call from a member must leave all peers as they were; any other call must have
    // worked on all of them already.
    ExpectEverywhere(!Call().hostOnly, "sent by a member");
    // Each peer drops the call for itself, so the message is looked for in every log, the sender's
    // included. For a call that any peer may send it must be missing.
    const std::string dropped = std::string("Dropped host-authority RPC \"") + Call().name + "\"";
    for (int peer : haunt_.Peers())
      EXPECT_EQ(haunt_[peer].Logged().ContainsFragment(dropped), Call().hostOnly) << "peer " << peer;
    // The call has had its effect by now. Sending it again would break the checks that expect
    // exactly one start of a sound, such as SuccessConfig.
    if (!Call().hostOnly) return;
  }
  // For a host-only call this also shows that the member's attempt failed because of its sender
  // and not because the call has no effect.
  Call().send(haunt_, 0);
  haunt_.Run(0.2f);
  ExpectEverywhere(true, "sent by the host");
}

// Sixteen calls on three team sizes make 48 cases.
INSTANTIATE_TEST_SUITE_P(Peers, RemoteCalls,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::ValuesIn(kRemoteCalls)));

// ---- screams

class Screams : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_TRUE(haunt_.Start()) << haunt_.Error(); }
  // The clips of the ghost's screams that peer's backend started, in order.
  std::vector<std::string> Screamed(int peer) {
    std::vector<std::string> clips;
    // Only starts are taken, and the prefix keeps the ghost's other sounds out of the list.
    for (const sh::NullAudioBackend::Call& call : haunt_.Team().Audio(peer).Calls())
      if (call.kind == sh::NullAudioBackend::Call::Kind::Start && std::string_view(call.clip).starts_with("Scream"))
        clips.push_back(call.clip);
    return clips;
  }
  Haunt haunt_{GetParam(), "screams-" + std::to_string(GetParam())};
};

TEST_P(Screams, ARandomScreamIsOneOfTheFourAndTheSameOnEveryPeer) {
  GhostSync& host = haunt_.Sync(0);
  ASSERT_EQ(host.ghostScreamsList.size(), 4u);
  // With an even draw, the chance that one of the four never comes up in 40 is about 4 x 0.75^40,
  // or 1 in 25,000.
  for (int i = 0; i < 40; ++i) {
    host.PlayRandomScream();
    // Lets each scream reach the peers before the next is drawn, so the order can be compared.
    haunt_.Run(0.1f);
  }
  const std::vector<std::string> heard = Screamed(0);
  ASSERT_EQ(heard.size(), 40u);
  EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()),
            (std::set<std::string>{"Scream01", "Scream02", "Scream03", "Scream04"}))
      << "every scream can be drawn";
  // Compares the order and not just the set: peers that drew for themselves could hear the same
  // four screams and still fail here.
  for (int peer : haunt_.Peers()) EXPECT_EQ(Screamed(peer), heard) << "peer " << peer;
}

TEST_P(Screams, AnIndexOutOfRangeAndAGhostWithoutScreamsPlayNothing) {
  GhostSync& host = haunt_.Sync(0);
  // Four screams make 3 the last index, so -1 and 4 lie just outside either end. The call is sent
  // directly because PlayScreamSound takes a clip and could not carry such an index.
  for (int index : {-1, 4, 1000}) host.Rpc(&GhostSync::SyncPlayScreamSound, sh::NetTarget::All, index);
  host.PlayScreamSound(nullptr);
  host.ghostScreamsList.clear();  // the host's list alone: a call it sent would still play elsewhere
  host.PlayRandomScream();
  haunt_.Run(0.2f);
  for (int peer : haunt_.Peers()) EXPECT_TRUE(Screamed(peer).empty()) << "peer " << peer;
  EXPECT_EQ(haunt_.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Peers, Screams, ::testing::Values(1, 2, 4));

// ---- the secret room on request

enum class Configured { Nowhere, ByTheTeam, OnTheSenderOnly };
// One request: who sends it, where the matching values are, and whether the ghost has died before
// it. The expected result is worked out from these in the test.
struct SecretRoomRequest {
  const char* name;
  // False picks the last peer, which in a team of one is still the host.
  bool fromHost;
  Configured configured;
  bool ghostDead;
};
void PrintTo(const SecretRoomRequest& c, std::ostream* out) { *out << c.name; }

class SecretRoomRequests : public ::testing::TestWithParam<std::tuple<int, SecretRoomRequest>> {
 protected:
  void SetUp() override { ASSERT_TRUE(haunt_.Start()) << haunt_.Error(); }
  Haunt haunt_{std::get<0>(GetParam()), std::string("request-") + std::get<1>(GetParam()).name};
};

TEST_P(SecretRoomRequests, TheHostObeysOnlyWhenTheConfigurationMatchesOnTheHost) {
  const SecretRoomRequest& c = std::get<1>(GetParam());
  // With fromHost false this is peer 3 in a team of four, but peer 0 in a team of one, so a
  // "member" case then becomes a host's request.
  const int sender = c.fromHost ? 0 : haunt_.Count() - 1;
  const GhostProfile& profile = *haunt_.HostGhost().profile;
  if (c.configured == Configured::ByTheTeam) haunt_.ConfigureToMatch(sender);
  if (c.configured == Configured::OnTheSenderOnly) {
    // The sender's own copy alone holds the matching values (they were never sent).
    haunt_.Collector(sender).RPC_UpdateAmplitude(profile.amplitude);
    haunt_.Collector(sender).RPC_UpdateFrequency(profile.frequency);
  }
  if (c.ghostDead) {
    haunt_.Sync(sender).KillGhost();
    // Long enough for the brain to be gone but far short of the five seconds the death takes, so
    // the request arrives while the ghost is dying.
    haunt_.Run(0.5f);
    ASSERT_EQ(haunt_[0].GetScene().FindObjectOfType<Ghost>(), nullptr);
  }
  // Sent without running any frames after the set-up above, except when the ghost was killed
  // first.
  haunt_.Sync(sender).RequestChangeToSecretRoomState();
  // The same request forged to everybody: only the host's copy decides.
  haunt_.Sync(sender).Rpc(&GhostSync::ChangeToSecretRoomState, sh::NetTarget::All);
  haunt_.Run(0.2f);

  // A sender that is the host holds the host's copy, so OnTheSenderOnly counts as a match in a
  // team of one. With two or four peers the host's copy is still unconfigured and the request must
  // fail.
  const bool matchesOnHost = c.configured == Configured::ByTheTeam || (c.configured != Configured::Nowhere && sender == 0);
  if (c.ghostDead) {
    // A late request must not bring the brain back, even though the configuration matches.
    EXPECT_EQ(haunt_[0].GetScene().FindObjectOfType<Ghost>(), nullptr);
  } else {
    Ghost& ghost = haunt_.HostGhost();
    EXPECT_EQ(ghost.IsCurrentState<SecretRoomState>(), matchesOnHost);
    // A refused request leaves the ghost in the idle state it had from set-up.
    EXPECT_EQ(ghost.IsCurrentState<IdleState>(), !matchesOnHost);
    // The host has to log the refusal. A request that was lost on the way would also leave the
    // ghost idle, and only this check tells the two apart.
    EXPECT_EQ(haunt_[0].Logged().ContainsFragment("refused: the configuration does not match on the host"),
              !matchesOnHost);
  }
  EXPECT_EQ(haunt_.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Peers, SecretRoomRequests,
    ::testing::Combine(::testing::Values(1, 2, 4),
                       ::testing::Values(SecretRoomRequest{"host_configured", true, Configured::ByTheTeam, false},
                                         SecretRoomRequest{"member_configured", false, Configured::ByTheTeam, false},
                                         SecretRoomRequest{"member_unconfigured", false, Configured::Nowhere, false},
                                         SecretRoomRequest{"member_alone_configured", false,
                                                           Configured::OnTheSenderOnly, false},
                                         SecretRoomRequest{"after_the_ghosts_death", false, Configured::ByTheTeam,
                                                           true})));

// ---- the ghost's death

class GhostDeath : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_TRUE(haunt_.Start()) << haunt_.Error(); }
  Haunt haunt_{GetParam(), "death-" + std::to_string(GetParam())};
};

// Follows one death on each peer from the call to the end: what shows within the first frames, how
// long it lasts by that peer's clock, and what is left afterwards.
TEST_P(GhostDeath, EveryPeerPlaysOneDeathAndHoldsTheGhostDeadAboutFiveSecondsLater) {
  const int killer = haunt_.Count() - 1;  // the peer whose photograph shows the ghost
  Ghost& ghost = haunt_.HostGhost();
  haunt_.Place(0, {10.f, 0.f, 0.f});
  for (int peer : haunt_.Peers()) haunt_.Lights(peer).SetLighting(true);
  ghost.SetState<HuntState>();
  haunt_.Run(3.6f);  // the chase
  std::vector<int> killed(static_cast<std::size_t>(haunt_.Count()), 0);
  for (int peer : haunt_.Peers()) {
    // peer is captured by value, since the handler runs after its turn of the loop is over; killed
    // is shared by reference so the counts can be read below.
    haunt_.Sync(peer).onGhostKilled.Add([&killed, peer] { ++killed[static_cast<std::size_t>(peer)]; });
    // The skin has to be showing first, or its disappearance later would prove nothing.
    ASSERT_TRUE(haunt_.Sync(peer).ghostPresenter->ghostView->visibility());
  }

  haunt_.Sync(killer).KillGhost();
  haunt_.Sync(killer).KillGhost();  // a second photograph at once plays no second death
  std::vector<double> began(static_cast<std::size_t>(haunt_.Count()), -1.0);
  // -1 stands for "not seen yet", as no game time is negative.
  std::vector<double> deadAt(static_cast<std::size_t>(haunt_.Count()), -1.0);
  // Keeps the first moment each peer is seen dying and the first it is seen dead; later calls
  // leave a noted time alone. The times come from the peer's own clock, and only two times of the
  // same peer are ever subtracted.
  auto note = [&] {
    for (int peer : haunt_.Peers()) {
      const std::size_t i = static_cast<std::size_t>(peer);
      const double now = haunt_[peer].GetRuntime().Time().Time();
      if (began[i] < 0.0 && haunt_.Sync(peer).IsDying()) began[i] = now;
      if (deadAt[i] < 0.0 && haunt_.Sync(peer).isDead) deadAt[i] = now;
    }
  };
  // Called once before any frame runs, because a peer that is dying at once would otherwise have
  // its start noted a frame late.
  note();
  // Time for the calls to reach the other peers, yet early enough in the death that isDead must
  // still be false below.
  for (int frame = 0; frame < 10; ++frame) {
    haunt_.Frame();
    note();
  }
  std::string effect;
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    GhostSync& sync = haunt_.Sync(peer);
    EXPECT_EQ(killed[static_cast<std::size_t>(peer)], 1);
    EXPECT_FALSE(sync.ghostPresenter->ghostView->GetGameObject().ActiveSelf()) << "the skin disappears";
    EXPECT_EQ(haunt_.Starts(peer, "GhostDeath"), 1);
    EXPECT_FALSE(sync.isDead);
    std::string here;
    for (const char* name : {"Ascension", "Ashfall", "Shatter"})
      if (haunt_[peer].GetScene().Find(name)) here += name;
    // Peer 0 comes first in the loop, so the name is set before another peer is compared with it.
    if (peer == 0) effect = here;
    EXPECT_EQ(here, effect) << "one death effect, the same on every peer";
    EXPECT_FALSE(haunt_[peer].GetScene().FindObjectOfType<LightSwitcher>()->locked) << "the hunt's conditions end";
  }
  // Peers that all showed no effect would agree with each other, so agreement alone is not enough.
  EXPECT_FALSE(effect.empty());
  // Only the Ghost component goes. The sync and the presenter live on to play out the death, which
  // is why the agent can still be asked on the next line.
  EXPECT_EQ(haunt_[0].GetScene().FindObjectOfType<Ghost>(), nullptr) << "the brain is gone";
  EXPECT_TRUE(haunt_.Sync(0).ghostPresenter->agent->IsStopped());

  haunt_.RunUntil(
      [&] {
        // The condition also takes the notes: it runs as the frames go by, so the moment each
        // peer's isDead turns true is caught. The wait ends once the last peer has its time.
        note();
        for (double at : deadAt)
          if (at < 0.0) return false;
        return true;
      },
      6.f);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    const std::size_t i = static_cast<std::size_t>(peer);
    ASSERT_GE(deadAt[i], 0.0);
    EXPECT_NEAR(deadAt[i] - began[i], 5.05, 0.06);  // each wait ends on a frame
    EXPECT_EQ(haunt_[peer].GetScene().Find(effect), nullptr) << "the effect is gone";
    // Put away at the origin.
    EXPECT_LT(glm::length(haunt_.Sync(peer).ghostPresenter->GetTransform().Position()), 0.1f);
    // Both KillGhost calls reached this peer; the first played the death and the second left this
    // one warning.
    EXPECT_EQ(haunt_[peer].Logged().Count(sh::LogLevel::Warning,
                                          "GhostSync: the ghost is dying already; this death is not played again"),
              1);
  }
  haunt_.Run(1.f);
  for (int peer : haunt_.Peers()) EXPECT_TRUE(haunt_.Sync(peer).isDead) << "never reset";
  // The ghost died in the middle of a hunt, and its death has to end that hunt before the host's
  // player is killed.
  EXPECT_FALSE(haunt_.Player(0, 0).isDead);
  EXPECT_EQ(haunt_.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Peers, GhostDeath, ::testing::Values(1, 2, 4));

// Counts warnings by a piece of their text, over the whole log. Earlier ones are included, so a
// caller has to compare two counts and not expect zero.
int NavigationWarnings(sh::test::Peer& peer) {
  int count = 0;
  for (const sh::LogMessage& m : peer.Logged().Messages())
    if (m.level == sh::LogLevel::Warning && m.text.find("navigation mesh") != std::string::npos) ++count;
  return count;
}

// The game's house has no floor at the origin. Here the mesh is baked again from the hall outwards
// while the ghost dies in the hall: its body still goes to the origin, hidden and walking no more,
// and nobody is told of a warp the mesh refused.
TEST(GhostDeathOffTheMesh, TheBodyLeavesPlayWithoutAWarpTheMeshRefuses) {
  Haunt haunt(2, "death-off-the-mesh");
  ASSERT_TRUE(haunt.Start()) << haunt.Error();
  // Done on each peer, so that both bodies stand where the new mesh still has floor.
  for (int peer : haunt.Peers()) haunt.Sync(peer).ghostPresenter->TeleportTo(kHallMiddle);
  haunt.Sync(0).KillGhost();
  // The bake below has to fall within the death, after it has begun on both peers and before the
  // bodies are put away.
  ASSERT_GE(haunt.RunUntil([&] { return haunt.Sync(1).IsDying(); }, 1.f), 0.f);
  sh::TriangleSoup hallOutwards;
  // A flat floor from x = 4 to 17 and z = -6 to 6. Its nearest edge is 4 from the origin, well
  // beyond the distance of 1 searched below.
  hallOutwards.vertices = {{4.f, 0.f, -6.f}, {17.f, 0.f, -6.f}, {17.f, 0.f, 6.f}, {4.f, 0.f, 6.f}};
  // The order of the corners makes both triangles face up: 0, 3, 2 gives a normal along +y, as a
  // floor to walk on needs.
  hallOutwards.indices = {0, 3, 2, 0, 2, 1};
  std::vector<int> warnings;
  for (int peer : haunt.Peers()) {
    sh::Navigation& navigation = sh::Navigation::Of(haunt[peer].GetRuntime());
    // Keeps the settings of the mesh it replaces, so only the shape of the floor changes.
    ASSERT_TRUE(navigation.Bake(hallOutwards, navigation.Settings(), "the hall outwards").ok);
    ASSERT_FALSE(navigation.SamplePosition(glm::vec3(0.f), 1.f)) << "the origin is off the mesh";
  }
  haunt.Run(0.5f);  // the agents stand on the new mesh
  // Counted after the agents have settled, so a warning caused by the new mesh itself is not
  // blamed on the death.
  for (int peer : haunt.Peers()) warnings.push_back(NavigationWarnings(haunt[peer]));

  ASSERT_GE(haunt.RunUntil([&] { return haunt.Sync(0).isDead && haunt.Sync(1).isDead; }, 6.f), 0.f);
  haunt.Run(0.5f);
  for (int peer : haunt.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    const GhostPresenter& body = *haunt.Sync(peer).ghostPresenter;
    EXPECT_EQ(NavigationWarnings(haunt[peer]), warnings[static_cast<std::size_t>(peer)]);
    // Compared exactly, because the body is to be at the origin itself and not at the nearest
    // point the mesh could offer.
    EXPECT_EQ(body.GetTransform().Position(), glm::vec3(0.f));
    EXPECT_FALSE(body.agent->Enabled()) << "the body walks no more";
    EXPECT_FALSE(body.ghostView->visibility());
    EXPECT_FALSE(body.ghostView->GetGameObject().ActiveSelf());
  }
  EXPECT_EQ(haunt.Errors(), "");
}

// ---- the ghost's body on every peer

// The host's agent walks the body; every other peer's copy follows it, within a step while it
// walks and to the spot once it stands. A pose sent by another peer moves nobody's body.
class BodyPoses : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_TRUE(haunt_.Start()) << haunt_.Error(); }
  Haunt haunt_{GetParam(), "poses-" + std::to_string(GetParam())};
};

TEST_P(BodyPoses, EveryPeersBodyFollowsTheHostsWalk) {
  GhostPresenter& host = *haunt_.Sync(0).ghostPresenter;
  const glm::vec3 from = host.GetTransform().Position();
  // Ends as the farthest navigation point at about the ghost's own height. It begins at the ghost,
  // so if no point qualifies the distance is 0 and the assert below stops the test.
  glm::vec3 far = from;
  for (const Room* room : haunt_[0].GetScene().FindObjectsOfType<Room>())
    for (const sh::Ref<sh::Transform>& point : room->navigationPoints)
      if (point && std::abs(point->Position().y - from.y) < 1.f && glm::distance(point->Position(), from) > glm::distance(far, from))
        far = point->Position();
  ASSERT_GT(glm::distance(far, from), 3.f) << "somewhere to walk";
  host.GoTo(far);
  float walked = 0.f;
  float worstGap = 0.f;
  for (int frame = 0; frame < 240; ++frame) {
    haunt_.Frame();
    // Keeps the greatest distance reached, so it does not matter where the body is in the last
    // frame.
    walked = std::max(walked, glm::distance(host.GetTransform().Position(), from));
    if (frame < 30) continue;  // the first pose is on its way
    // Starts at 1, as peer 0 is the host that the others are measured against. A team of one
    // leaves worstGap at 0.
    for (int peer = 1; peer < haunt_.Count(); ++peer)
      worstGap = std::max(worstGap, glm::distance(haunt_.Sync(peer).ghostPresenter->GetTransform().Position(),
                                                  host.GetTransform().Position()));
  }
  EXPECT_GT(walked, 2.f) << "the host's body walked";
  if (haunt_.Count() > 1) {
    EXPECT_LT(worstGap, 1.2f) << "the others' bodies kept up";
  }
  host.StopMovement();
  // Time for the last pose to arrive and the copies to close the gap. The limit then drops from
  // 1.2 while walking to 0.06 at rest.
  haunt_.Run(1.f);
  for (int peer = 1; peer < haunt_.Count(); ++peer) {
    SCOPED_TRACE(peer);
    EXPECT_LT(glm::distance(haunt_.Sync(peer).ghostPresenter->GetTransform().Position(), host.GetTransform().Position()), 0.06f);
  }

  // A pose from anyone but the host is dropped everywhere.
  const glm::vec3 forged = from + glm::vec3(0.f, 0.f, 1.f);
  // Each body is compared with its own earlier place, since a copy may rest slightly apart from
  // the host's.
  std::vector<glm::vec3> before;
  for (int peer = 0; peer < haunt_.Count(); ++peer) before.push_back(haunt_.Sync(peer).ghostPresenter->GetTransform().Position());
  haunt_.Sync(haunt_.Count() - 1).Rpc(&GhostSync::SyncPresenterPose, sh::NetTarget::All, forged, 0.f);
  haunt_.Run(0.5f);
  // In a team of one the sender is the host, whose pose is genuine, so there is no forged pose to
  // check.
  if (haunt_.Count() > 1) {
    for (int peer = 0; peer < haunt_.Count(); ++peer) {
      SCOPED_TRACE(peer);
      EXPECT_LT(glm::distance(haunt_.Sync(peer).ghostPresenter->GetTransform().Position(), before[static_cast<std::size_t>(peer)]), 0.06f);
    }
  }
  EXPECT_EQ(haunt_.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Peers, BodyPoses, ::testing::Values(1, 2, 4));

}  // namespace
}  // namespace ghost_test
