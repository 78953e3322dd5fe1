// The ghost's arithmetic on the host: fear bands, the room check's levels and its fear event,
// decisions, the one hand print, and what phrases do in and out of the ghost's room.
#include <gtest/gtest.h>

#include <typeindex>

#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_world.h"
#include "ghost/hunt_states.h"
#include "platform/core/scene.h"
#include "tools/note.h"
#include "tools/radio.h"

namespace ghost_test {
namespace {

// A ghost set up in the fixture's study, given a profile the test controls: no hunt unless a test
// asks, levels moved only by what a test adds.
class GhostLevels : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so world_ must stay declared before ghost_,
  // which refers into it, and profile_ is already built when this body fills it in.
  GhostLevels() : ghost_(world_.SetUpGhost()) {
    profile_.name = "Test Ghost";
    profile_.huntChance = {0};
    profile_.fearMultipliyer = {1.f};
    profile_.IdleStateDuration = 1000;  // the ghost stays at home while a test runs
    profile_.PatrolStateDuration = 1000;
    UseProfile();
  }

  // The ghost and its presenter get pointers to profile_ and to its evidence vector, not to single
  // slots. A test can therefore edit fields or add evidence after this call and the ghost works
  // with the new values.
  void UseProfile() {
    ghost_.profile = &profile_;
    ghost_.presenter->evidences = &profile_.evidences;
  }
  void AddEvidence(EvidenceType type, int chance) {
    GhostProfile::EvidenceSlot slot;
    slot.evidence = world_.Store().Load<Evidence>("GhostProfiles/Evidence/" + std::string(NameOf(type)));
    slot.chance = chance;
    profile_.evidences.push_back(slot);
  }
  // Prints are found by object name. One that is already being destroyed still turns up among the
  // scene's objects, so it is left out of the count.
  int HandPrints() {
    int count = 0;
    for (sh::GameObject* object : world_.Scene().AllObjects())
      if (object->Name() == "UVClue" && !object->IsBeingDestroyed()) ++count;
    return count;
  }
  // The three spots stand for the three cases a phrase can meet: the ghost's own room, another
  // room of the house, and no room at all.
  glm::vec3 InStudy() const { return {1.f, 1.f, 0.5f}; }
  glm::vec3 InHall() const { return {8.f, 1.f, 0.f}; }
  glm::vec3 Outside() const { return {20.f, 1.f, 0.f}; }

  GhostWorld world_;
  Ghost& ghost_;
  GhostProfile profile_;
};

// With five bands each is 20 wide and owns its upper edge: 20 is still band 0, while 20.0001 is
// band 1 and 100 is band 4. Fear below 0 falls into band 0, and a single band takes everything.
TEST(GhostFearBands, CutTheFearScaleIntoEqualBandsInSinglePrecision) {
  struct Case {
    float fear;
    std::size_t count;
    std::size_t index;
  };
  const Case cases[] = {
      {0.f, 1, 0},       {1.f, 1, 0},       {20.f, 1, 0},      {20.0001f, 1, 0}, {100.f, 1, 0},
      {0.f, 5, 0},       {1.f, 5, 0},       {20.f, 5, 0},      {20.0001f, 5, 1}, {100.f, 5, 4},
      {40.f, 5, 1},      {40.0001f, 5, 2},  {80.f, 5, 3},      {80.001f, 5, 4},  {-7.f, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ghost::FearBandIndex(c.fear, c.count), c.index) << "fear " << c.fear << ", " << c.count << " bands";
  }
}

// The length of the list sets the number of bands, so five values change every 20 points of fear
// and a single value holds at any fear.
TEST_F(GhostLevels, BandListsGiveTheElementOfTheCurrentFear) {
  const std::vector<int> five{10, 20, 30, 40, 50};
  const std::vector<int> one{77};
  const std::pair<float, int> cases[] = {{0.f, 10}, {1.f, 10}, {20.f, 10}, {20.0001f, 20}, {100.f, 50}};
  for (auto [fear, expected] : cases) {
    ghost_.fear = fear;
    EXPECT_EQ(ghost_.GetValueByFear(five), expected) << "fear " << fear;
    EXPECT_EQ(ghost_.GetValueByFear(one), 77) << "fear " << fear;
  }
}

// Fear grows by the modifier times the number of players and is kept unrounded; only the announced
// value is rounded. So 18.6 with 2 players and a modifier of 1 becomes 20.6 and announces 21,
// while 2.5 announces 2 and 3.5 announces 4. 99 + 3 is capped at 100, but a negative fear is not
// lifted to 0 here.
TEST_F(GhostLevels, TheRoomCheckRaisesTheFearRoundedHalvesToEven) {
  struct Case {
    float fearBefore;
    int players;
    int modifierFear;
    float fearAfter;
    int announced;
  };
  const Case cases[] = {
      {2.5f, 1, 0, 2.5f, 2},   {3.5f, 1, 0, 3.5f, 4},      {0.5f, 1, 0, 0.5f, 0},  {1.5f, 2, 0, 1.5f, 2},
      {20.4f, 1, 0, 20.4f, 20}, {18.6f, 2, 1, 20.6f, 21},  {99.f, 3, 1, 100.f, 100}, {-2.5f, 1, 0, -2.5f, -2},
  };
  std::vector<int> announced;
  // One listener serves all the cases, so the list is cleared before each. Comparing it with a
  // one-element vector also checks that each call announces exactly once, even when the fear did
  // not change.
  ghost_.onFearChanged.Add([&](int value) { announced.push_back(value); });
  for (const Case& c : cases) {
    announced.clear();
    ghost_.fear = c.fearBefore;
    ghost_.activity = 0.f;
    ghost_.ModifyLevel({0, c.modifierFear}, c.players);
    EXPECT_FLOAT_EQ(ghost_.fear, c.fearAfter) << "from " << c.fearBefore;
    EXPECT_EQ(announced, std::vector<int>{c.announced}) << "from " << c.fearBefore;
  }
  // The last case announced -2.5 as -2, so this expectation depends on the order of the table.
  EXPECT_EQ(ghost_.ghostSync->fearValue, -2) << "the host forwards the last announcement to every peer";
}

// The gain is the multiplier of the current fear band times players times modifier. Fear 50 lies
// in the third of five bands, so 1.5 * 2 * 3 = 9; fear 30 lies in the second, so 1 * 1 * -4 takes
// 4 away. Starting from 10 keeps every result far below the hundred that would trigger a decision
// and reset the activity.
TEST_F(GhostLevels, ActivityGrowsByTheFearBandsMultiplierTimesThePlayersEffect) {
  profile_.fearMultipliyer = {0.5f, 1.f, 1.5f, 2.f, 2.5f};
  struct Case {
    float fear;
    int players;
    int modifierActivity;
    float gained;
  };
  const Case cases[] = {{10.f, 1, 4, 2.f}, {50.f, 2, 3, 9.f}, {90.f, 3, 2, 15.f}, {30.f, 1, -4, -4.f}};
  for (const Case& c : cases) {
    ghost_.fear = c.fear;
    ghost_.activity = 10.f;
    ghost_.ModifyLevel({c.modifierActivity, 0}, c.players);
    EXPECT_FLOAT_EQ(ghost_.activity, 10.f + c.gained) << "fear " << c.fear;
  }
}

// The fixture's single multiplier of 1 and one player make the gain equal to the added number, so
// 90 + 10 lands exactly on 100. Anything past the mark is dropped as well: 95 + 30 leaves 0, not
// 25.
TEST_F(GhostLevels, ActivityReachingExactlyAHundredDecidesAndJustBelowDoesNot) {
  struct Case {
    float before;
    int added;
    bool decides;
  };
  const Case cases[] = {{90.f, 10, true}, {99.9f, 0, false}, {89.9f, 10, false}, {95.f, 30, true}};
  for (const Case& c : cases) {
    // The ghost goes to idle before the listener is added, so this change is not recorded, and a
    // state left by the case before cannot influence the decision.
    ghost_.SetState<IdleState>();
    std::vector<std::type_index> entered;
    const auto id = ghost_.onStateChange.Add([&](std::type_index type) { entered.push_back(type); });
    ghost_.activity = c.before;
    ghost_.ModifyLevel({c.added, 0}, 1);
    // The listener captures a vector local to this pass of the loop, so it has to be removed
    // before the pass ends.
    ghost_.onStateChange.Remove(id);
    if (c.decides) {
      EXPECT_FLOAT_EQ(ghost_.activity, 0.f) << c.before << " + " << c.added;
      EXPECT_FALSE(entered.empty()) << c.before << " + " << c.added;
    } else {
      EXPECT_FLOAT_EQ(ghost_.activity, c.before + static_cast<float>(c.added));
      EXPECT_TRUE(entered.empty()) << c.before << " + " << c.added;
    }
  }
}

// The chance is picked by fear band, so {0, 100} switches between 50, the top of the first band,
// and 51. Using only 0 and 100 takes luck out of the test. A hunt chance of 0 must never hunt,
// unlike an evidence chance of 0, which passes on a draw of 0.
TEST_F(GhostLevels, HuntChanceByFearChoosesBetweenHuntAndParanormalActivity) {
  struct Case {
    std::vector<int> huntChance;
    float fear;
    bool hunts;
  };
  const Case cases[] = {{{100}, 0.f, true},   {{100}, 100.f, true}, {{0}, 50.f, false},
                        {{0, 100}, 50.f, false}, {{0, 100}, 51.f, true}};
  for (const Case& c : cases) {
    ghost_.SetState<IdleState>();
    profile_.huntChance = c.huntChance;
    ghost_.fear = c.fear;
    ghost_.activity = 100.f;
    ghost_.MakeDecisionByActivity();
    EXPECT_EQ(ghost_.IsCurrentState<HuntState>(), c.hunts) << "fear " << c.fear;
    // No frame runs between the decision and this check, so the paranormal activity has to start
    // and return to idle within the call itself.
    EXPECT_EQ(ghost_.IsCurrentState<IdleState>(), !c.hunts) << "paranormal activity leads back to idle";
  }
}

TEST_F(GhostLevels, ADecisionDuringAHuntHoldsActivityAtAHundred) {
  AddEvidence(EvidenceType::HandPrints, 50);
  ghost_.SetState<HuntState>();
  ghost_.activity = 140.f;
  ghost_.MakeDecisionByActivity();
  EXPECT_FLOAT_EQ(ghost_.activity, 100.f);
  EXPECT_TRUE(ghost_.IsCurrentState<HuntState>());
  EXPECT_TRUE(ghost_.canSetHandPrint) << "a decision held back by a hunt leaves no hand print";
  world_.Frame();
  EXPECT_EQ(HandPrints(), 0);

  // The hunt's end resets activity: the next decision needs a full hundred again.
  ghost_.SetState<IdleState>();
  EXPECT_FLOAT_EQ(ghost_.activity, 0.f);
  // The threshold is checked inside MakeDecisionByActivity, so calling it directly at 99 changes
  // nothing.
  ghost_.activity = 99.f;
  ghost_.MakeDecisionByActivity();
  EXPECT_FLOAT_EQ(ghost_.activity, 99.f);
  ghost_.activity = 100.f;
  ghost_.MakeDecisionByActivity();
  EXPECT_FLOAT_EQ(ghost_.activity, 0.f);
  world_.Frame();
  EXPECT_EQ(HandPrints(), 1) << "the first decision not held back leaves the print";
}

// Whether a print is left depends on the evidence being in the profile, not on its chance: with a
// chance of 10 the first decision must already leave it. That decision clears canSetHandPrint, so
// the other three add nothing.
TEST_F(GhostLevels, AGhostWithHandPrintsLeavesExactlyOneAtItsPose) {
  AddEvidence(EvidenceType::HandPrints, 10);
  ghost_.presenter->agent->Warp({-1.f, 0.f, 1.f});
  world_.Frame();
  // The pose is read after the warp has had a frame and before the first decision. The long idle
  // time set in the fixture keeps the ghost there through all four decisions.
  const glm::vec3 pose = ghost_.Position();
  for (int decision = 0; decision < 4; ++decision) {
    ghost_.activity = 100.f;
    ghost_.MakeDecisionByActivity();
    world_.Frame();
  }
  ASSERT_EQ(HandPrints(), 1);
  const sh::GameObject* print = world_.Scene().Find("UVClue");
  ASSERT_NE(print, nullptr);
  EXPECT_NEAR(glm::distance(print->GetTransform().Position(), pose), 0.f, 1e-4f);
  EXPECT_FALSE(ghost_.canSetHandPrint);
}

TEST_F(GhostLevels, AGhostWithoutHandPrintsLeavesNone) {
  AddEvidence(EvidenceType::Sign, 10);
  for (int decision = 0; decision < 3; ++decision) {
    ghost_.activity = 100.f;
    ghost_.MakeDecisionByActivity();
  }
  world_.Frame();
  EXPECT_EQ(HandPrints(), 0);
  // The flag is used up only by a print that is really left, so decisions without the evidence do
  // not clear it.
  EXPECT_TRUE(ghost_.canSetHandPrint);
}

// Both ends are clamped after adding: 10 - 30 gives 0, and so does -4 + 1. Unlike ModifyLevel,
// this path never announces the fear.
TEST_F(GhostLevels, ChangeFearStaysWithinNoughtAndAHundredWithoutAnEvent) {
  int events = 0;
  ghost_.onFearChanged.Add([&](int) { ++events; });
  const std::tuple<float, int, float> cases[] = {{10.f, 5, 15.f}, {10.f, -30, 0.f}, {95.f, 20, 100.f}, {-4.f, 1, 0.f}};
  for (auto [before, change, after] : cases) {
    ghost_.fear = before;
    ghost_.ChangeFear(change);
    EXPECT_FLOAT_EQ(ghost_.fear, after) << before << " + " << change;
  }
  EXPECT_EQ(events, 0);
}

// ---- phrases

TEST_F(GhostLevels, PhrasesMoveTheLevelsByWhereThePlayerStands) {
  // Each pair is {activity, fear}. All the values differ, so taking the wrong phrase or the wrong
  // room's pair shows up in the sums.
  profile_.GiveMeASign = {3, 1};
  profile_.AreYouAngry = {5, 2};
  profile_.GiveMeASign_InRoom = {8, 4};
  profile_.AreYouAngry_InRoom = {12, 6};
  struct Case {
    const char* name;
    Phrase phrase;
    glm::vec3 where;
    float activity;
    float fear;
  };
  const Case cases[] = {
      {"sign in the ghost's room", Phrase::GiveMeASign, InStudy(), 8.f, 4.f},
      {"anger in the ghost's room", Phrase::AreYouAngry, InStudy(), 12.f, 6.f},
      {"sign in another room", Phrase::GiveMeASign, InHall(), 3.f, 1.f},
      {"anger in another room", Phrase::AreYouAngry, InHall(), 5.f, 2.f},
      {"sign outside the house", Phrase::GiveMeASign, Outside(), 0.f, 0.f},
      {"anger outside the house", Phrase::AreYouAngry, Outside(), 0.f, 0.f},
  };
  // The ghost stands at another spot of the study than the speaker, so what counts is the shared
  // room rather than the same place.
  ghost_.presenter->agent->Warp({-1.f, 0.f, -1.f});
  for (const Case& c : cases) {
    ghost_.fear = 10.f;
    ghost_.activity = 10.f;
    ghost_.OnPlayerSayPhrase(c.phrase, c.where);
    EXPECT_FLOAT_EQ(ghost_.activity, 10.f + c.activity) << c.name;
    EXPECT_FLOAT_EQ(ghost_.fear, 10.f + c.fear) << c.name;
  }
}

TEST_F(GhostLevels, PhrasesChangeNothingDuringAHuntOrItsLeadIn) {
  profile_.GiveMeASign_InRoom = {8, 4};
  profile_.AreYouAngry = {5, 2};
  profile_.preHuntDelay = 30;
  for (bool preHunt : {false, true}) {
    if (preHunt) {
      ghost_.SetState<PreHuntState>();
    } else {
      ghost_.SetState<HuntState>();
    }
    // The levels are set after the state change, so whatever entering a state does to them cannot
    // affect the comparison.
    ghost_.fear = 10.f;
    ghost_.activity = 20.f;
    ghost_.OnPlayerSayPhrase(Phrase::GiveMeASign, InStudy());
    ghost_.OnPlayerSayPhrase(Phrase::AreYouAngry, InHall());
    EXPECT_FLOAT_EQ(ghost_.fear, 10.f) << (preHunt ? "pre-hunt" : "hunt");
    EXPECT_FLOAT_EQ(ghost_.activity, 20.f) << (preHunt ? "pre-hunt" : "hunt");
  }
}

// Fear 95 + 20 is cut to 100. Activity 75 + 30 reaches 105, which makes a decision at once and
// falls back to 0; the fixture's hunt chance of 0 keeps that decision from starting a hunt.
TEST_F(GhostLevels, APhraseCapsFearAtAHundredWithoutAnEventAndMayDecide) {
  profile_.AreYouAngry_InRoom = {30, 20};
  int events = 0;
  ghost_.onFearChanged.Add([&](int) { ++events; });
  ghost_.fear = 95.f;
  ghost_.activity = 75.f;
  ghost_.OnPlayerSayPhrase(Phrase::AreYouAngry, InStudy());
  EXPECT_FLOAT_EQ(ghost_.fear, 100.f);
  EXPECT_FLOAT_EQ(ghost_.activity, 0.f) << "105 activity made a decision";
  EXPECT_EQ(events, 0);
}

// The notebook gets its chance only when it lies free and blank in the ghost's room, and only for
// "Give me a sign"; the sign shows a second later.
TEST_F(GhostLevels, TheNotebookIsOfferedOnlyWhenItLiesFreeInTheGhostsRoom) {
  AddEvidence(EvidenceType::Sign, 99);  // every draw of 0 to 99 passes
  Note& note = world_.Get<Note>("StudyNote");
  sh::Transform& hand = world_.Scene().Find("Hand")->GetTransform();
  struct Case {
    const char* name;
    Phrase phrase;
    glm::vec3 notePlace;
    bool held;
    bool writes;
  };
  // The one case that writes must stay last: the sign remains on the note, and an earlier one
  // would fail the checks of every case after it.
  const Case cases[] = {
      {"held in the ghost's room", Phrase::GiveMeASign, {1.f, 0.5f, 1.f}, true, false},
      {"lying in another room", Phrase::GiveMeASign, {8.f, 0.5f, 1.f}, false, false},
      {"asked in anger", Phrase::AreYouAngry, {1.f, 0.5f, 1.f}, false, false},
      {"lying free in the ghost's room", Phrase::GiveMeASign, {1.f, 0.5f, 1.f}, false, true},
  };
  for (const Case& c : cases) {
    // Having a parent is what makes the note count as held. The position is set after the parent,
    // so the note lies at the case's place either way.
    note.GetTransform().SetParent(c.held ? &hand : nullptr);
    note.GetTransform().SetPosition(c.notePlace);
    ghost_.activity = 0.f;
    ghost_.OnPlayerSayPhrase(c.phrase, InStudy());
    // The two runs of 0.5 s and 0.6 s enclose the one second delay, with 0.1 s to spare.
    world_.RunSeconds(0.5f);
    EXPECT_FALSE(note.hasSign()) << c.name << ": nothing shows before a second has passed";
    world_.RunSeconds(0.6f);
    EXPECT_EQ(note.hasSign(), c.writes) << c.name;
  }
  // A notebook that has its sign is not offered again.
  int sent = 0;
  for (int i = 0; i < 3; ++i) {
    ghost_.OnPlayerSayPhrase(Phrase::GiveMeASign, InStudy());
    world_.Frame();
    // An accepted offer would show as a routine on the note waiting out its second, so a sum of 0
    // means that none was made.
    sent += note.RunningRoutineCount();
  }
  EXPECT_EQ(sent, 0);
}

// The hand prints' chance of 99 passes every draw, so only the kind of evidence can hold the
// writing back. The final 1.2 s outlast the delay before a sign would show.
TEST_F(GhostLevels, AGhostWithoutWritingNeverWritesWhateverTheRoll) {
  AddEvidence(EvidenceType::HandPrints, 99);
  Note& note = world_.Get<Note>("StudyNote");
  for (int i = 0; i < 20; ++i) {
    ghost_.activity = 0.f;
    ghost_.OnPlayerSayPhrase(Phrase::GiveMeASign, InStudy());
  }
  world_.RunSeconds(1.2f);
  EXPECT_FALSE(note.hasSign());
}

// The radio answers in the ghost's room while it is on; the roll is draw <= chance, so a chance of
// 0 still passes about once in a hundred and 99 always.
TEST_F(GhostLevels, TheRadioIsOfferedInTheGhostsRoomWithDrawAtMostTheChance) {
  Radio& radio = world_.Get<Radio>("HallRadio");
  radio.GetTransform().SetPosition({1.f, 0.5f, -1.f});
  radio.Use();
  // An accepted offer clears canGetReply, so setting it before each phrase and reading it
  // afterwards counts the passes. Old evidence is removed first so that slots do not pile up, and
  // routines of accepted offers are stopped so that none runs on into the next measurement.
  const auto replies = [&](int chance, int trials) {
    profile_.evidences.clear();
    AddEvidence(EvidenceType::Radio, chance);
    int passed = 0;
    for (int i = 0; i < trials; ++i) {
      radio.canGetReply = true;
      ghost_.activity = 0.f;
      ghost_.OnPlayerSayPhrase(Phrase::GiveMeASign, InStudy());
      if (!radio.canGetReply) ++passed;
    }
    radio.StopAllRoutines();
    radio.canGetReply = true;
    return passed;
  };
  EXPECT_EQ(replies(99, 400), 400);
  // Draws run from 0 to 99, so a chance of 0 should pass about 30 times in 3000. A strict
  // comparison would give 0 and fail the lower bound.
  const int rare = replies(0, 3000);
  EXPECT_GT(rare, 8) << "a chance of 0 passes on a draw of 0";
  EXPECT_LT(rare, 60);
  // A chance of 49 passes on 50 of the 100 draws, about 1000 times in 2000; the wide limits keep
  // random spread from failing the test.
  const int half = replies(49, 2000);
  EXPECT_GT(half, 850);
  EXPECT_LT(half, 1150);

  // Off, elsewhere, or asked in anger: no reply.
  profile_.evidences.clear();
  // With a chance of 99 the roll cannot fail, so each missing reply below is due to the one
  // condition that was changed.
  AddEvidence(EvidenceType::Radio, 99);
  ghost_.OnPlayerSayPhrase(Phrase::AreYouAngry, InStudy());
  EXPECT_TRUE(radio.canGetReply) << "anger";
  radio.GetTransform().SetPosition({8.f, 0.5f, 1.f});
  ghost_.OnPlayerSayPhrase(Phrase::GiveMeASign, InStudy());
  EXPECT_TRUE(radio.canGetReply) << "in the hall";
  // The radio returns to the study before it is switched off, so being off is the only reason left
  // for its silence.
  radio.GetTransform().SetPosition({1.f, 0.5f, -1.f});
  radio.Use();
  ghost_.OnPlayerSayPhrase(Phrase::GiveMeASign, InStudy());
  EXPECT_TRUE(radio.canGetReply) << "switched off";
}

}  // namespace
}  // namespace ghost_test
