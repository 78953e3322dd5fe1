// The mission's record: a fresh mission's values, the journal answer kept on its own peer, the
// exact-match test of the configuration, the journal's completeness for the results, the store's
// stock, and the buffered values that a player joining later hears in order.

#include <gtest/gtest.h>

#include <memory>

#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "mission/investigation.h"
#include "ending/store_item.h"
#include "platform/core/runtime.h"

namespace mission_test {
namespace {

// Both peers are checked without anything being sent first, so each one must hold the starting
// values by itself.
TEST(Collector, AFreshMissionStartsAtFiftyWithNothingMarked) {
  Investigation team(2);
  ASSERT_TRUE(team.Start()) << team.Error();
  for (int peer = 0; peer < 2; ++peer) {
    SCOPED_TRACE(peer);
    GameDataCollector& c = team.Collector(peer);
    EXPECT_EQ(c.ghostFrequency(), 50.f);
    EXPECT_EQ(c.ghostAmplitude(), 50.f);
    EXPECT_EQ(c.ConfigAttempts(), 0);
    EXPECT_TRUE(c.selectedEvidences().empty());
    EXPECT_FALSE(c.selectedGhost.has_value());
    EXPECT_FALSE(c.IsGhostConfirmed);
    EXPECT_EQ(c.evidenceToString.at(EvidenceType::EMFReader), "EMF Red");
    EXPECT_EQ(c.evidenceToString.at(EvidenceType::TempBelowZero), "Freezing Temperature");
    EXPECT_EQ(c.evidenceToString.at(EvidenceType::HandPrints), "Fingerprints");
    EXPECT_EQ(c.evidenceToString.at(EvidenceType::Sign), "Ghost Writing");
    EXPECT_EQ(c.evidenceToString.at(EvidenceType::Radio), "Spirit Box");
  }
}

// The swapped case guards against comparing the two numbers with the wrong fields: 85 and 70 are
// both values of this ghost, but each sits in the other's place.
TEST(Collector, CanKillGhostOnlyOnAnExactMatch) {
  Investigation team(1, "Crooked Sexton");  // 70 and 85
  ASSERT_TRUE(team.Start()) << team.Error();
  GameDataCollector& c = team.Collector(0);
  struct Case {
    const char* name;
    float amplitude, frequency;
    bool kills;
  } cases[] = {{"both match", 70.f, 85.f, true},
               {"amplitude off", 65.f, 85.f, false},
               {"frequency off", 70.f, 80.f, false},
               {"swapped", 85.f, 70.f, false},
               {"the start", 50.f, 50.f, false}};
  for (const Case& k : cases) {
    sh::Runtime::Scope scope(team[0].GetRuntime());
    // No frame runs between the updates and the question, so this relies on the sender applying
    // its own update immediately. Both values are set in each case, so nothing is left over from
    // the case before.
    c.UpdateAmplitude(k.amplitude);
    c.UpdateFrequency(k.frequency);
    EXPECT_EQ(c.CanKillGhost(), k.kills) << k.name;
  }
  EXPECT_TRUE(team[0].Logged().Contains(sh::LogLevel::Info, "Can Kill Ghost method checked"));
  // A type of 50 and 50 matches the untouched configuration.
  GhostProfile* profile = team.Profile(0, "Crooked Sexton");
  // The profile is edited in place, so its own numbers are kept here and put back at the end. The
  // checks in between are expectations, which do not stop the test when they fail, so the
  // restoring lines still run.
  const float amplitude = profile->amplitude, frequency = profile->frequency;
  profile->amplitude = profile->frequency = 50.f;
  {
    sh::Runtime::Scope scope(team[0].GetRuntime());
    c.UpdateAmplitude(50.f);
    c.UpdateFrequency(50.f);
    EXPECT_TRUE(c.CanKillGhost());
  }
  profile->amplitude = amplitude;
  profile->frequency = frequency;
}

// Values are told apart by their type. The names are wrapped in std::string because std::any keeps
// the exact type it is given, and a bare literal would arrive as a const char pointer.
TEST(Collector, CollectAndRemoveTakeEvidenceAndGhostNamesOnly) {
  Investigation team(1);
  ASSERT_TRUE(team.Start()) << team.Error();
  GameDataCollector& c = team.Collector(0);
  c.Collect(EvidenceType::Sign);
  c.Collect(EvidenceType::EMFReader);
  c.Collect(EvidenceType::Sign);  // no duplicate check
  c.Collect(std::string("Ash Bride"));
  // A number and an empty value are neither evidence nor text, so both leave the record as it was.
  // The comparison below would show an extra entry.
  c.Collect(42);
  c.Collect(std::any());
  EXPECT_EQ(c.selectedEvidences(),
            (std::vector<EvidenceType>{EvidenceType::Sign, EvidenceType::EMFReader, EvidenceType::Sign}));
  EXPECT_EQ(c.selectedGhost, "Ash Bride");
  c.Remove(EvidenceType::Radio);  // not marked: nothing
  c.Remove(EvidenceType::Sign);   // the first of two
  // Shows which of the two equal marks went: removing the first leaves EMFReader ahead of Sign,
  // removing the last would have left Sign in front.
  EXPECT_EQ(c.selectedEvidences(), (std::vector<EvidenceType>{EvidenceType::EMFReader, EvidenceType::Sign}));
  // A value of a type the record does not use must not clear the ghost either.
  c.Remove(3.5f);
  EXPECT_EQ(c.selectedGhost, "Ash Bride");
  c.Remove(std::string("Moth Queen"));  // any text clears the choice
  EXPECT_FALSE(c.selectedGhost.has_value());
  c.ClearSelectedEvidences();
  EXPECT_TRUE(c.selectedEvidences().empty());
}

// Crooked Sexton leaves EMF Red, Ghost Writing and Spirit Box.
TEST(Collector, TheJournalIsCompleteOnlyWithTheDeadGhostAndExactlyItsEvidence) {
  Investigation team(1, "Crooked Sexton");
  ASSERT_TRUE(team.Start()) << team.Error();
  GameDataCollector& c = team.Collector(0);
  using E = EvidenceType;
  // Each failing row differs from a complete answer in one respect, so a failure names the
  // condition that broke. An absent ghost is nullopt, which keeps "none chosen" apart from a wrong
  // name.
  struct Case {
    const char* name;
    std::vector<E> marked;
    std::optional<std::string> ghost;
    bool dead;
    bool complete;
  } cases[] = {
      {"right, in another order, dead", {E::Radio, E::EMFReader, E::Sign}, "Crooked Sexton", true, true},
      {"right but alive", {E::EMFReader, E::Sign, E::Radio}, "Crooked Sexton", false, false},
      {"one too few", {E::EMFReader, E::Sign}, "Crooked Sexton", true, false},
      {"one too many", {E::EMFReader, E::Sign, E::Radio, E::HandPrints}, "Crooked Sexton", true, false},
      {"a wrong one", {E::EMFReader, E::Sign, E::HandPrints}, "Crooked Sexton", true, false},
      {"no ghost chosen", {E::EMFReader, E::Sign, E::Radio}, std::nullopt, true, false},
      {"another ghost", {E::EMFReader, E::Sign, E::Radio}, "Moth Queen", true, false},
  };
  for (const Case& k : cases) {
    // One collector serves all rows, so the marks and the chosen ghost of the previous row are
    // cleared before this row is set up.
    c.ClearSelectedEvidences();
    for (E e : k.marked) c.Collect(e);
    // Clears the ghost of the previous row, since removing any text does so. Without it the row
    // with no ghost chosen would inherit "Crooked Sexton" from the row before.
    c.Remove(std::string());
    if (k.ghost) c.Collect(*k.ghost);
    // The death is set directly as a flag, so no hunt or kill has to be played out.
    team.Sync(0).isDead = k.dead;
    EXPECT_EQ(c.IsGhostComplete(), k.complete) << k.name;
  }
}

TEST(Collector, TheStockReadsZeroForAnUnknownItemAndTravelsToEveryPeer) {
  Investigation team(2);
  ASSERT_TRUE(team.Start()) << team.Error();
  {
    sh::Runtime::Scope scope(team[1].GetRuntime());
    // Asked before anything was stored under the name. The log line checked below comes from this
    // call, which is why it reports 0.
    EXPECT_EQ(team.Collector(1).GetItemQuantity("Def_Cross"), 0);
    // Sent from peer 1, so the check on peer 0 proves the travel.
    team.Collector(1).SetItemQuantity("Def_Cross", 2);
  }
  EXPECT_TRUE(team[1].Logged().Contains(sh::LogLevel::Info, "Getting quantity for Def_Cross: 0"));
  team.Frames(2);
  for (int peer = 0; peer < 2; ++peer) {
    sh::Runtime::Scope scope(team[peer].GetRuntime());
    EXPECT_EQ(team.Collector(peer).GetItemQuantity("Def_Cross"), 2) << peer;
    // Expected on the sender too: it handles its own update the same way as the peer that receives
    // it.
    EXPECT_TRUE(team[peer].Logged().Contains(sh::LogLevel::Info, "[RPC] Updated Def_Cross quantity to 2 via RPC"))
        << peer;
  }
}

// What the team set while a player was away reaches that player when they join: the values, the
// attempts and the stock, in the order they were sent; the journal answer stays on its own peer.
TEST(Collector, ALateJoinerHearsTheBufferedConfigurationAttemptsAndStock) {
  Investigation team(2);
  ASSERT_TRUE(team.Start()) << team.Error();
  {
    // Amplitude 35 is followed by 40 from the same sender. A replay in the wrong order, or one
    // that kept the first value, would leave the newcomer at 35.
    sh::Runtime::Scope scope(team[1].GetRuntime());
    team.Collector(1).UpdateAmplitude(35.f);
    team.Collector(1).UpdateFrequency(70.f);
    team.Collector(1).UpdateAmplitude(40.f);  // the later value wins everywhere
  }
  {
    sh::Runtime::Scope scope(team[0].GetRuntime());
    team.Collector(0).SetConfigAttempts(1);
    team.Collector(0).SetItemQuantity("Def_Cross", 1);
    team.Collector(0).Collect(EvidenceType::Sign);
    team.Collector(0).IsGhostConfirmed = true;
  }
  EXPECT_EQ(team.Collector(1).ghostAmplitude(), 40.f) << "the sender applies its own call at once";
  // The calls are delivered to the two present peers before the third exists, so the newcomer can
  // learn of them only from what was buffered.
  team.Frames(2);
  team.Join();
  ASSERT_TRUE(team[2].InRoom()) << team.Error();
  team.Frames(3);
  for (int peer = 0; peer < 3; ++peer) {
    SCOPED_TRACE(peer);
    sh::Runtime::Scope scope(team[peer].GetRuntime());
    GameDataCollector& c = team.Collector(peer);
    EXPECT_EQ(c.ghostAmplitude(), 40.f);
    EXPECT_EQ(c.ghostFrequency(), 70.f);
    EXPECT_EQ(c.ConfigAttempts(), 1);
    EXPECT_EQ(c.GetItemQuantity("Def_Cross"), 1);
    // Peer 0 marked one piece of evidence and confirmed its ghost. A count of 1 on another peer
    // would mean the journal had been sent.
    EXPECT_EQ(c.selectedEvidences().size(), peer == 0 ? 1u : 0u) << "the journal is private";
    EXPECT_EQ(c.IsGhostConfirmed, peer == 0);
  }
}

// A player who joins a running mission does not refill the store behind the team's purchases.
TEST(Collector, OnlyTheHostSendsTheOpeningStockAndALateJoinerKeepsWhatItHeard) {
  // Declared before the team because the collectors are given its address. Locals are destroyed in
  // reverse order, so the item outlives them.
  StoreItem cross;
  cross.name = "Def_Cross";
  cross.maxAvailableUnits = 3;
  Investigation team(2);
  ASSERT_TRUE(team.Start()) << team.Error();
  for (int peer = 0; peer < 2; ++peer) {
    sh::Runtime::Scope scope(team[peer].GetRuntime());
    team.Collector(peer).allStoreItems = {&cross};
    team.Collector(peer).InitializeItemQuantities();
    // Read before any further frame runs, so both peers show the opening 3 without waiting for a
    // delivery.
    EXPECT_EQ(team.Collector(peer).GetItemQuantity("Def_Cross"), 3) << peer;
  }
  team.Frames(2);
  {
    sh::Runtime::Scope scope(team[1].GetRuntime());
    team.Collector(1).SetItemQuantity("Def_Cross", 2);  // a purchase
  }
  // The purchase settles at 2 on both peers before the newcomer appears, so 2 is the value it
  // should hear.
  team.Frames(2);
  sh::test::Peer& late = team.Join();
  ASSERT_TRUE(late.InRoom());
  {
    sh::Runtime::Scope scope(late.GetRuntime());
    team.Collector(2).allStoreItems = {&cross};
    // The newcomer runs the same set-up as the others, with a stock of 3. If it sent that number
    // the other two would return to 3, and if it preferred its own number only peer 2 would be
    // wrong.
    team.Collector(2).InitializeItemQuantities();
  }
  team.Frames(3);
  for (int peer = 0; peer < 3; ++peer) {
    sh::Runtime::Scope scope(team[peer].GetRuntime());
    EXPECT_EQ(team.Collector(peer).GetItemQuantity("Def_Cross"), 2) << peer;
  }
}

}  // namespace
}  // namespace mission_test
