// The tools that act on the ghost, on two and four peers: the cross paralysing only a hunting ghost
// within reach and removed 4 s later, the sedative's dose, the incense's one burn, the exorcism
// book's failures, its abort and its kill, and the two service buttons.
#include <gtest/gtest.h>

#include "ghost/calm_states.h"
#include "ghost/exorcism_state.h"
#include "ghost/ghost.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "ghost/hunt_states.h"
#include "ghost/secret_room_state.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "mission/game_data_collector.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "tools/cross.h"
#include "tools/exorcism_book.h"
#include "tools/incense.h"
#include "tools/inventory.h"
#include "tools/sedative.h"
#include "tools/service_tools.h"
#include "tools/tool_world.h"

namespace tools_test {
namespace {

// View id of the tool under test. Each team here is started with a single tool, so the same id
// finds it in every test, on whichever peer is asked.
constexpr int kTool = 15;
const glm::vec3 kGhostInStudy{0.f, 0.5f, 0.f};

// Where a thrown tool came to rest: the same place on every peer, no longer moving.
void Rest(ToolTeam& team, int viewId, const glm::vec3& at) {
  // Each peer's own copy is moved directly, so the place is the same at once and no test has to
  // wait for a transform to arrive.
  for (int p = 0; p < team.Count(); ++p) {
    team.As(p, [&] {
      ToolItem& tool = team.On<ToolItem>(p, viewId);
      // Without a body, physics can no longer push or drop the tool after it is placed. A second
      // call on the same tool finds no body and only moves it, which the cross test relies on when
      // it changes the distance.
      if (sh::Rigidbody* body = tool.GetComponent<sh::Rigidbody>())
        team[p].GetScene().DestroyImmediate(*body);
      tool.GetTransform().SetPosition(at);
    });
  }
}

// False for a missing effect or one without particles as well as for a stopped one, so an expected
// false alone does not prove that the effect exists.
bool Playing(const sh::Ref<sh::GameObject>& effect) {
  const sh::ParticleSystem* particles =
      effect ? effect->GetComponentInChildren<sh::ParticleSystem>(true) : nullptr;
  return particles && particles->IsPlaying();
}

// ---- the cross

class CrossTeam : public ::testing::TestWithParam<int> {
 protected:
  // Player 1 sets the cross down active in the study, in front of the standing ghost, and walks
  // to the hall.
  void SetDown() {
    team_ = std::make_unique<ToolTeam>(GetParam(), "WeepingNanny");
    ASSERT_TRUE(team_->Start({{"Def_Cross", {10.f, 0.5f, 1.f}}})) << team_->Error();
    team_->PlaceGhost(kGhostInStudy);
    ASSERT_TRUE(team_->PickUp(1, kTool));
    // Used through the owner's hand, as a player would. The half second after it lets the drop
    // happen and reach the other peers before the cross is moved.
    team_->As(1, [&] { team_->OwnHand(1).UseTool(); });
    team_->RunSeconds(0.5f);
    // Puts the cross at (0, 0.1, 1.5): near the floor and about 1.55 units from the ghost, inside
    // the reach that the test measures later.
    Rest(*team_, kTool, kGhostInStudy + glm::vec3(0.f, -0.4f, 1.5f));
  }
  ToolTeam& Team() { return *team_; }
  // Null once the cross has been removed from that peer, which the end of the paralysis test
  // expects. Look it up again after running time instead of keeping the pointer.
  Cross* CrossOn(int peer) { return (*team_)[peer].FindByView<Cross>(kTool); }
  void Hunt() {
    // Sets the state on the host's ghost only. The hunt proper begins later, so a test that needs
    // it under way must wait for IsHuntStarted.
    team_->As(0, [&] { team_->HostGhost()->SetState<HuntState>(); });
  }
  // True only while every peer still has its cross and each copy has fired. One missing or unfired
  // copy makes it false, so it turns false again after the removal.
  bool Fired() {
    for (int p = 0; p < team_->Count(); ++p)
      if (!CrossOn(p) || !CrossOn(p)->fired()) return false;
    return true;
  }

 private:
  std::unique_ptr<ToolTeam> team_;
};

TEST_P(CrossTeam, ParalysesOnlyAHuntingGhostWithinReachAndIsRemovedFourSecondsLater) {
  SetDown();
  ToolTeam& team = Team();
  for (int p = 0; p < team.Count(); ++p) {
    Cross& cross = *CrossOn(p);
    EXPECT_TRUE(cross.isActive) << "peer " << p;
    EXPECT_EQ(cross.Holder(), nullptr) << "peer " << p << ": it left the hand";
    EXPECT_TRUE(Playing(cross.activationFXEffect)) << "peer " << p;
  }
  // The ghost stands 1.5 units away for three seconds, three times the second in which a hunting
  // ghost is caught, so only its state can explain that nothing fires.
  team.RunSeconds(3.f);
  EXPECT_FALSE(Fired()) << "a ghost that is not hunting, within reach";
  // Hunting, but out of reach.
  Rest(team, kTool, kGhostInStudy + glm::vec3(3.5f, -0.4f, 0.f));
  Hunt();
  // The limit is in frames: five seconds divided by the length of a frame. Only once the hunt has
  // started does the following wait say anything about distance.
  ASSERT_TRUE(
      team.RunUntil([&] { return team.HostGhost()->IsHuntStarted(); }, static_cast<int>(5.f / kFrame)));
  team.RunSeconds(3.f);
  EXPECT_FALSE(Fired()) << "hunting, 3.5 units away";
  // Within reach: fired by the host within a second, on every peer.
  Rest(team, kTool, kGhostInStudy + glm::vec3(2.5f, -0.4f, 0.f));
  // Together with the previous step this puts the reach between 2.5 and 3.5 units on the ground.
  // The limit of 1.2 s allows the one-second check a small margin.
  ASSERT_TRUE(team.RunUntil([&] { return Fired(); }, static_cast<int>(1.2f / kFrame)));
  EXPECT_TRUE(team.HostGhost()->IsCurrentState<ParalyzedState>());
  for (int p = 0; p < team.Count(); ++p) {
    Cross& cross = *CrossOn(p);
    EXPECT_TRUE(cross.isLocked()) << "peer " << p;
    EXPECT_EQ(cross.objectName(), "Cross locked");
    EXPECT_TRUE(Playing(cross.fireEffect)) << "peer " << p;
  }
  // The wait above ended on the frame in which all copies had fired, so time counts from there:
  // 3.8 s here and 4.2 s after the next step enclose the removal at 4 s.
  team.RunSeconds(3.8f);
  for (int p = 0; p < team.Count(); ++p)
    EXPECT_NE(CrossOn(p), nullptr) << "peer " << p << ": still there at 3.8 s";
  team.RunSeconds(0.4f);
  for (int p = 0; p < team.Count(); ++p)
    EXPECT_EQ(CrossOn(p), nullptr) << "peer " << p << ": removed by 4.2 s";
}

TEST_P(CrossTeam, PickingAnActiveCrossUpSwitchesItOff) {
  SetDown();
  ToolTeam& team = Team();
  // The host takes it, not player 1 who set it down, so switching off does not depend on being the
  // one who switched it on.
  ASSERT_TRUE(team.PickUp(0, kTool));
  for (int p = 0; p < team.Count(); ++p) {
    EXPECT_FALSE(CrossOn(p)->isActive) << "peer " << p;
    EXPECT_FALSE(Playing(CrossOn(p)->activationFXEffect)) << "peer " << p;
  }
  Hunt();
  // Longer than the five seconds the test above allows for a hunt to start, plus nearly a second
  // for a check of the cross to follow.
  team.RunSeconds(6.f);
  EXPECT_FALSE(Fired()) << "a cross in the hand never fires";
}

// Each cross test runs once with two peers and once with four, and the count becomes the end of
// its name.
INSTANTIATE_TEST_SUITE_P(Peers, CrossTeam, ::testing::Values(2, 4), ::testing::PrintToStringParamName());

// ---- the sedative and the incense

TEST(Sedative, OneDoseLowersTheFearByFortyAndLeavesTheHandASecondLater) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"Sedative", {10.f, 0.5f, 1.f}}})) << team.Error();
  // Sixty leaves 20 after a dose of 40, well clear of zero, so the exact size of the dose shows.
  // The floor at zero has its own test.
  team.HostGhost()->fear = 60.f;
  ASSERT_TRUE(team.PickUp(1, kTool));
  team.As(1, [&] { team.OwnHand(1).UseTool(); });
  team.RunSeconds(0.9f);
  EXPECT_FLOAT_EQ(team.HostGhost()->fear, 20.f);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(team.Started(p, "Drinking"), 1) << "peer " << p;
    EXPECT_TRUE(team.Hand(p, 1).hasTool()) << "peer " << p << ": still drinking at 0.9 s";
  }
  // Now 1.2 s after the use. The checks at 0.9 s and here enclose the moment, one second in, when
  // the hand lets go.
  team.RunSeconds(0.3f);
  for (int p = 0; p < 2; ++p) {
    Sedative& sedative = team.On<Sedative>(p, kTool);
    EXPECT_FALSE(team.Hand(p, 1).hasTool()) << "peer " << p;
    EXPECT_EQ(sedative.usageCount, 0);
    EXPECT_EQ(sedative.objectName(), "Sedative locked");
  }
  // Empty: using it again does nothing.
  team.As(1, [&] { team.On<Sedative>(1, kTool).SyncUse(); });
  // Longer than the whole first use took. A second dose would have brought the fear from 20 down
  // to zero, so an unchanged 20 shows that none was given.
  team.RunSeconds(1.5f);
  EXPECT_FLOAT_EQ(team.HostGhost()->fear, 20.f);
  for (int p = 0; p < 2; ++p) EXPECT_EQ(team.Started(p, "Drinking"), 1);
}

TEST(Sedative, FearDoesNotGoBelowZero) {
  ToolTeam team(1, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"Sedative", {10.f, 0.5f, 1.f}}})) << team.Error();
  // A dose of 40 from 30 would give -10, so the expected zero can only come from the lower limit.
  // The tool is used directly, without a hand, and the fear is already changed one frame later.
  team.HostGhost()->fear = 30.f;
  team.As(0, [&] { team.On<Sedative>(0, kTool).SyncUse(); });
  team.Frame();
  EXPECT_FLOAT_EQ(team.HostGhost()->fear, 0.f);
}

TEST(Incense, BurnsFiveSecondsOnEveryPeerLeavesTheHandAndStaysLocked) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"Incense", {10.f, 0.5f, 1.f}}})) << team.Error();
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.On<Incense>(p, kTool).smoke->IsPlaying());
  ASSERT_TRUE(team.PickUp(1, kTool));
  team.As(1, [&] { team.OwnHand(1).UseTool(); });
  // The smoke is checked at 4.8 s and again at 5.2 s, on either side of the five-second burn. The
  // object is already renamed as locked while it still burns.
  team.RunSeconds(4.8f);
  for (int p = 0; p < 2; ++p) {
    Incense& incense = team.On<Incense>(p, kTool);
    EXPECT_TRUE(incense.isActive) << "peer " << p;
    EXPECT_TRUE(incense.smoke->IsPlaying());
    EXPECT_EQ(incense.objectName(), "Incense locked");
  }
  team.RunSeconds(0.4f);
  for (int p = 0; p < 2; ++p) {
    EXPECT_FALSE(team.On<Incense>(p, kTool).isActive) << "peer " << p;
    EXPECT_FALSE(team.On<Incense>(p, kTool).smoke->IsPlaying());
    EXPECT_TRUE(team.Hand(p, 1).hasTool()) << "peer " << p << ": it leaves a second after burning out";
  }
  // At 6.2 s, past the extra second between burning out at 5 s and leaving the hand at 6 s.
  team.RunSeconds(1.f);
  for (int p = 0; p < 2; ++p) {
    EXPECT_FALSE(team.Hand(p, 1).hasTool()) << "peer " << p;
    EXPECT_TRUE(team.On<Incense>(p, kTool).isLocked());
  }
  // Lit once: a second use burns nothing.
  team.As(1, [&] { team.On<Incense>(1, kTool).SyncUse(); });
  team.Harness().RunFrames(3);
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.On<Incense>(p, kTool).smoke->IsPlaying());
}

// ---- the exorcism book

const glm::vec3 kInChapel{-10.f, 0.5f, 0.f};

// A plain class, not a fixture, because one test builds several runs in a loop. A failed ASSERT
// inside StartTeam leaves only that method, so callers must check HasFatalFailure before they use
// the team. The kill handlers hold a pointer to the run, so it must stay where it is while the
// team lives.
class ExorcismRun {
 public:
  // Player 1 stands in the hidden chapel with the book; player 0 waits in the hall. The ghost stands
  // in the chapel.
  void StartTeam(bool matching, bool ghostWaits, const glm::vec3& reader = {-10.f, 0.f, -2.5f}) {
    team_ = std::make_unique<ToolTeam>(2, "WeepingNanny");
    ASSERT_TRUE(team_->Start({{"ExorcismBook", {10.f, 0.5f, 1.f}}})) << team_->Error();
    ToolTeam& team = *team_;
    // The coordinates used here are fixed, so the set-up stops unless the host's active secret
    // room is the one they lie in.
    Room* secret = team[0].GetScene().FindObjectOfType<RoomManager>()->activeSecretRoom.Get();
    ASSERT_TRUE(secret && secret->Name() == "Chapel");
    team.PlaceGhost(kInChapel);
    const GhostProfile& type = *team.HostGhost()->profile;
    // Every peer has a collector in its own scene, so both are set. For a mismatch only the
    // amplitude is off, by one, and the frequency stays right: one wrong value must be enough.
    for (int p = 0; p < 2; ++p) {
      auto* collector = team[p].GetScene().FindObjectOfType<GameDataCollector>();
      collector->SetGhostAmplitude(matching ? type.amplitude : type.amplitude + 1.f);
      collector->SetGhostFrequency(type.frequency);
    }
    if (ghostWaits) team.As(0, [&] { team.HostGhost()->SetState<SecretRoomState>(); });
    ASSERT_TRUE(team.PickUp(1, kTool));
    team.MovePlayer(1, reader, {0.f, 0.f, 1.f});
    team.RunSeconds(1.5f);  // the ghost's room check sees who is with it
    // One handler per peer feeds the same counter, so a single death seen on both peers counts as
    // 2.
    for (int p = 0; p < 2; ++p) team.Sync(p).onGhostKilled.Add([this] { ++kills_; });
  }
  void Read() {
    team_->HostGhost()->activity = 0.f;
    team_->As(1, [&] { team_->OwnHand(1).UseTool(); });
  }
  ToolTeam& Team() { return *team_; }
  int kills_ = 0;

 private:
  std::unique_ptr<ToolTeam> team_;
};

TEST(ExorcismBook, SixSecondsOfExorcismInTheSecretRoomKillTheGhost) {
  ExorcismRun run;
  run.StartTeam(true, true);
  if (::testing::Test::HasFatalFailure()) return;
  ToolTeam& team = run.Team();
  int& kills_ = run.kills_;
  run.Read();
  // Times count from the use: held at 1.9 s, gone from the hand at 2.1 s, ghost alive at 7.9 s and
  // dead by 8.2 s. That is two seconds of reading plus six of exorcism.
  team.RunSeconds(1.9f);
  EXPECT_TRUE(team.Hand(1, 1).hasTool()) << "held for 2 s";
  EXPECT_EQ(team.Started(0, "ExorcismChant"), 1) << "the host's copy chants";
  EXPECT_EQ(team.Started(1, "ExorcismChant"), 0);
  team.RunSeconds(0.2f);
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.Hand(p, 1).hasTool()) << "peer " << p;
  EXPECT_TRUE(team.HostGhost()->IsCurrentState<ExorcismState>());
  team.RunSeconds(5.8f);
  EXPECT_EQ(kills_, 0) << "at 7.9 s";
  team.RunSeconds(0.3f);
  EXPECT_EQ(kills_, 2) << "dead on both peers";
  EXPECT_TRUE(team[0].Logged().Contains("living players are found"));
}

TEST(ExorcismBook, APlayerLeavingTheGhostsRoomAbortsIt) {
  ExorcismRun run;
  run.StartTeam(true, true);
  if (::testing::Test::HasFatalFailure()) return;
  ToolTeam& team = run.Team();
  run.Read();
  // Two seconds of holding and about one of exorcism, so the player leaves while it is under way.
  team.RunSeconds(3.f);
  ASSERT_TRUE(team.HostGhost()->IsCurrentState<ExorcismState>());
  team.MovePlayer(1, {10.f, 0.f, -2.f});
  team.RunSeconds(2.f);
  EXPECT_TRUE(team.HostGhost()->IsCurrentState<SecretRoomState>()) << "back to waiting";
  EXPECT_EQ(team.Audio(0).PlayingCount("ExorcismChant"), 0) << "the chant stopped";
  // Now 11 s after the use, well past the 8 s at which an exorcism left running would have killed
  // the ghost.
  team.RunSeconds(6.f);
  EXPECT_EQ(run.kills_, 0);
}

TEST(ExorcismFailures, AWrongConfigurationTheWrongRoomOrAGhostNotWaitingDropTheBookAndStartAHunt) {
  struct Case {
    const char* what;
    bool matching, ghostWaits;
    glm::vec3 reader;
    const char* logged;
  };
  // Each case breaks exactly one of the three conditions and keeps the other two, so the logged
  // line shows which check failed and that one failure is enough.
  const Case cases[] = {
      {"wrong configuration",
       false,
       true,
       {-10.f, 0.f, -2.5f},
       "Frequency/Amplitude Match: False, In Secret Room: True, Ghost in SecretRoomState: True"},
      {"outside the secret room",
       true,
       true,
       {0.f, 0.f, -2.f},
       "Frequency/Amplitude Match: True, In Secret Room: False, Ghost in SecretRoomState: True"},
      {"the ghost not waiting",
       true,
       false,
       {-10.f, 0.f, -2.5f},
       "Frequency/Amplitude Match: True, In Secret Room: True, Ghost in SecretRoomState: False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExorcismRun run;
    run.StartTeam(c.matching, c.ghostWaits, c.reader);
    if (::testing::Test::HasFatalFailure()) return;
    ToolTeam& team = run.Team();
    run.Read();
    // Just past the two seconds of holding, when the conditions have been judged and the book is
    // gone.
    team.RunSeconds(2.2f);
    for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.Hand(p, 1).hasTool()) << "peer " << p;
    EXPECT_TRUE(team.HostGhost()->IsCurrentState<HuntState>()) << "a failed exorcism starts a hunt";
    EXPECT_TRUE(team[0].Logged().Contains(std::string("Exorcism conditions not met - ") + c.logged));
    EXPECT_EQ(run.kills_, 0);
  }
}

// ---- the service buttons

TEST(DeathButtonTool, APressOnAnyPeerKillsTheGhostOnceEverywhere) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"DeathButtonTool", {10.f, 0.5f, 1.f}}})) << team.Error();
  int kills = 0;
  for (int p = 0; p < 2; ++p) team.Sync(p).onGhostKilled.Add([&] { ++kills; });
  ASSERT_TRUE(team.PickUp(1, kTool));
  team.As(1, [&] { team.OwnHand(1).UseTool(); });
  team.RunSeconds(1.f);
  // One report from each of the two peers. A death announced twice on either of them would raise
  // the count above 2.
  EXPECT_EQ(kills, 2);
  for (int p = 0; p < 2; ++p)
    EXPECT_TRUE(team.On<DeathButtonTool>(p, kTool).isUsed) << "peer " << p << ": used once";
  team.ExpectNoErrors();
}

TEST(StateButtonChanger, TheHostsPressesAlternateExorcismAndPreHuntWithAThreeSecondCoolDown) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"StateButtonChanger", {10.f, 0.5f, 1.f}}})) << team.Error();
  Ghost& ghost = *team.HostGhost();
  // Calls the tool directly on the chosen peer, with no pick-up, so the presses depend only on who
  // makes them and when.
  const auto press = [&](int peer) {
    team.As(peer, [&] { team.On<StateButtonChanger>(peer, kTool).SyncUse(); });
  };
  team.RunSeconds(3.f);  // the first press counts from a last press at -1 s of game time
  press(1);
  team.RunSeconds(0.5f);
  EXPECT_FALSE(ghost.IsCurrentState<ExorcismState>()) << "a client's press is not sent";
  press(0);
  team.Frame();
  EXPECT_TRUE(ghost.IsCurrentState<ExorcismState>());
  // The refused press comes about 2 s after the accepted one and the next about 3.2 s after it.
  // That last press works, so a refused press neither restarts the cool-down nor moves the
  // alternation on.
  team.RunSeconds(2.f);
  press(0);
  team.Frame();
  EXPECT_TRUE(ghost.IsCurrentState<ExorcismState>()) << "within 3 s of the last press";
  team.RunSeconds(1.2f);
  press(0);
  team.Frame();
  EXPECT_TRUE(ghost.IsCurrentState<PreHuntState>());
  EXPECT_TRUE(team[0].Logged().Contains("Changed ghost state to ExorcismState."));
  EXPECT_TRUE(team[0].Logged().Contains("Changed ghost state to PreHuntState."));
}

}  // namespace
}  // namespace tools_test
