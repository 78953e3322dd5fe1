// The results on each peer: the table of rewards (evidence lines of the ghost's type only, 2 coins
// each, 50 coins and 5 XP for a dead ghost) credited as the window opens; the difficulty step on
// close for a complete journal about a ghost of the player's own difficulty; the way back to the
// start screen offline and to the hub online; the gallery that keeps the ghost's photo.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/windows_manager.h"
#include "ending/ad_manager.h"
#include "ending/ending_team.h"
#include "ending/gallery.h"
#include "ending/mission_results.h"
#include "ending/photo_frame.h"
#include "ending/result_line.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "tools/photo_camera.h"

namespace ending_test {
namespace {

// What a player has entered before the results open: the evidence marked, the ghost type chosen,
// and whether the ghost died. Mark() writes it into one peer.
struct Journal {
  std::vector<EvidenceType> marks;
  std::string ghost;  // empty: none chosen
  bool dead = false;
};

// Puts one peer into the state the results read. Earlier marks are cleared first, because the
// rewards table reuses one team and a mark left from the row before would add 2 coins and complete
// a line.
void Mark(EndingTeam& team, int peer, const Journal& journal) {
  GameDataCollector& collector = team.Collector(peer);
  collector.ClearSelectedEvidences();
  for (EvidenceType type : journal.marks) collector.Collect(type);
  if (journal.ghost.empty()) {
    // The row after "Warden" chooses no type and expects the type line incomplete, so the earlier
    // choice is taken back here rather than left standing.
    collector.Remove(std::string());
  } else {
    collector.Collect(journal.ghost);
  }
  // Set directly on this peer's own sync: no death is played out, and the other peers are not
  // told.
  team.Sync(peer).isDead = journal.dead;
}

// Opens the window inside the peer's runtime scope. The scope ends on return, so a caller that
// goes on to close windows directly opens a scope of its own. The cast gives null for a null
// window or one of another class, which is why callers assert before using it.
MissionResults* OpenResults(EndingTeam& team, int peer) {
  sh::Runtime::Scope scope(team[peer].GetRuntime());
  Window* window = team.Windows(peer).Open(WindowType::MissionResults);
  return dynamic_cast<MissionResults*>(window);
}

// Presses the window's close button in the next frame, as a player would.
void CloseInAFrame(EndingTeam& team, MissionResults& results) {
  // The routine holds the window by reference, so the window must still exist when the next frame
  // comes. Both callers look only at records and scenes afterwards, not at the window, since
  // closing it leads to another scene.
  results.StartRoutine([&results]() -> sh::Routine {
    co_await sh::NextFrame();
    results.Close();
  });
  team.Run(0.1f);
}

std::string ActiveScene(EndingTeam& team, int peer) {
  return sh::SceneManager::Of(team[peer].GetRuntime())->ActiveScene().Name();
}

// A missing text reads as "(none)", so a comparison fails with a readable message instead of
// dereferencing null.
std::string Shown(const sh::Ref<sh::Text>& text) { return text ? text->GetText() : "(none)"; }

// One mission, several openings: each credits its own rewards.
TEST(MissionResults, TheRewardsTableOfTheMission) {
  EndingTeam team(1, "results");
  ASSERT_TRUE(team.Start()) << team.Error();
  using E = EvidenceType;
  // Worked sums: three of the ghost's evidence and its death give 3 * 2 + 50 = 56 coins; Sign,
  // Radio and EMFReader give 2 * 2 = 4, as Radio is not the ghost's. A right or wrong type name
  // changes neither sum.
  const struct {
    const char* name;
    Journal journal;
    int xp, coins;
    std::vector<bool> evidenceLines;  // the profile's three, in its order: EMF, prints, writing
  } cases[] = {
      {"dead ghost, its three evidence marked", {{E::EMFReader, E::HandPrints, E::Sign}, "Warden", true}, 5, 56, {true, true, true}},
      {"alive ghost, nothing marked", {{}, "", false}, 0, 0, {false, false, false}},
      {"alive ghost, two of its evidence and one it has not", {{E::Sign, E::Radio, E::EMFReader}, "Warden", false}, 0, 4, {true, false, true}},
      {"dead ghost, nothing marked, wrong name", {{}, "Ember", true}, 5, 50, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mark(team, 0, c.journal);
    // Read afresh for each row because the balance carries over: from 100 it goes to 156, stays
    // there, then 160 and 210.
    const int coinsBefore = team.Record(0).coins;
    const int xpBefore = team.Record(0).experience;
    MissionResults* results = OpenResults(team, 0);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->Xp(), c.xp);
    EXPECT_EQ(results->Coins(), c.coins);
    EXPECT_EQ(Shown(results->xpText), "XP Gained: " + std::to_string(c.xp));
    EXPECT_EQ(Shown(results->coinsText), "Coins Earned: " + std::to_string(c.coins));
    EXPECT_EQ(team.Record(0).coins, coinsBefore + c.coins) << "credited as the window opens";
    EXPECT_EQ(team.Record(0).experience, xpBefore + c.xp);
    const auto& lines = results->Lines();
    ASSERT_EQ(lines.size(), 5u) << "three evidence lines, the type and the photo";
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Shown(lines[i]->titleText), "Evidence " + std::to_string(i + 1) + ":");
      EXPECT_EQ(lines[i]->IsComplete(), c.evidenceLines[i]) << "line " << i + 1;
      EXPECT_EQ(lines[i]->complete->ActiveSelf(), c.evidenceLines[i]);
      EXPECT_EQ(lines[i]->notComplete->ActiveSelf(), !c.evidenceLines[i]);
    }
    EXPECT_EQ(Shown(lines[0]->titleDesriptionText), "EMF Red");
    EXPECT_EQ(Shown(lines[2]->titleDesriptionText), "Ghost Writing");
    EXPECT_EQ(Shown(lines[3]->titleText), "Ghost type: ");
    EXPECT_EQ(Shown(lines[3]->titleDesriptionText), "Warden");
    // The line names the real type even when the player chose "Ember"; only its completion depends
    // on the choice.
    EXPECT_EQ(lines[3]->IsComplete(), c.journal.ghost == "Warden");
    EXPECT_EQ(Shown(lines[4]->titleDesriptionText), c.journal.dead ? "Taken" : "Not taken");
    // The checks above ran before a frame passed, so crediting and line building happen within
    // Open. The template's removal is looked for only after a frame.
    team.Run(0.02f);
    EXPECT_EQ(results->resultLine, nullptr) << "the line template goes once the lines are built";
    {
      sh::Runtime::Scope scope(team[0].GetRuntime());
      // Each row closes its window before the next opens one, which is what lets every row be
      // credited. The next test leaves the first window open and expects no second credit.
      team.Windows(0).CLoseAll();
    }
    team.Run(0.05f);
  }
  EXPECT_EQ(team.Errors(), "");
}

TEST(MissionResults, ASecondResultsWindowOfTheMissionCreditsNothing) {
  EndingTeam team(1, "results-twice");
  ASSERT_TRUE(team.Start()) << team.Error();
  Mark(team, 0, {{EvidenceType::Sign}, "Warden", true});
  ASSERT_NE(OpenResults(team, 0), nullptr);
  OpenResults(team, 0);
  team.Run(0.1f);
  EXPECT_EQ(team.OpenCount(0, WindowType::MissionResults), 1);
  // One dead ghost and one evidence: 50 + 2. A second credit would give 204.
  EXPECT_EQ(team.Record(0).coins, 100 + 52);
}

// A stored record may already hold the most a 32-bit balance can: the rewards stop there, they do
// not wrap the balance round to a debt.
TEST(MissionResults, RewardsOnAFullBalanceStopAtTheLargestBalance) {
  EndingTeam team(1, "results-full");
  ASSERT_TRUE(team.Start()) << team.Error();
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  SaveManager::PlayerData record = team.Record(0);
  // 56 coins would pass the limit by 46, and 5 XP would pass it by 3, so both sums have to be cut.
  record.coins = most - 10;
  record.experience = most - 2;
  team.SetRecord(0, record);
  Mark(team, 0, {{EvidenceType::EMFReader, EvidenceType::HandPrints, EvidenceType::Sign}, "Warden", true});
  MissionResults* results = OpenResults(team, 0);
  ASSERT_NE(results, nullptr);
  // The window still reports the full reward earned, not the 10 coins that fitted.
  EXPECT_EQ(results->Coins(), 56);
  EXPECT_EQ(team.Record(0).coins, most);
  EXPECT_EQ(team.Record(0).experience, most);
}

// The step on close: (saved difficulty, ghost type, journal complete) -> saved difficulty after.
struct Step {
  // Serves as the test's name suffix and as part of the team's name, so it keeps to letters and
  // digits, as GoogleTest requires of parameter names.
  const char* name;
  Difficulty saved;
  const char* ghost;
  bool complete;
  Difficulty after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Step's namespace;
// without it, failures would print the raw bytes of the struct.
void PrintTo(const Step& step, std::ostream* out) { *out << step.name; }

class DifficultyStep : public ::testing::TestWithParam<Step> {};

TEST_P(DifficultyStep, OnClose) {
  const Step& step = GetParam();
  EndingTeam team(1, std::string("step-") + step.name);
  ASSERT_TRUE(team.Start()) << team.Error();
  SaveManager::PlayerData record = team.Record(0);
  record.difficulty = step.saved;
  team.SetRecord(0, record);
  GhostProfile& profile = team.Profile(0, step.ghost);
  team.Sync(0).currentProfile = &profile;
  Journal journal{{}, step.ghost, true};
  // Marks come from the profile itself, so the journal is complete whichever ghost the row names.
  for (const GhostProfile::EvidenceSlot& slot : profile.evidences) journal.marks.push_back(slot.evidence->evidenceType());
  // Drops one evidence only: the type is still right and the ghost dead, so the missing mark alone
  // must hold the step back.
  if (!step.complete) journal.marks.pop_back();
  Mark(team, 0, journal);
  MissionResults* results = OpenResults(team, 0);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(team.Record(0).difficulty, step.saved) << "nothing changes before the close";
  CloseInAFrame(team, *results);
  EXPECT_EQ(team.Record(0).difficulty, step.after);
  EXPECT_EQ(ActiveScene(team, 0), "StartScreen") << "a mission of one goes back to the start screen";
}

// The first and last rows differ only in completeness. "Ember" lifts an Easy record to Normal but
// leaves a Normal one alone, and Professional stays where it is even with a full journal.
INSTANTIATE_TEST_SUITE_P(
    Table, DifficultyStep,
    ::testing::Values(Step{"NormalRecordNormalGhost", Difficulty::Normal, "Warden", true, Difficulty::Hard},
                      Step{"NormalRecordEasyGhost", Difficulty::Normal, "Ember", true, Difficulty::Normal},
                      Step{"EasyRecordEasyGhost", Difficulty::Easy, "Ember", true, Difficulty::Normal},
                      Step{"ProfessionalRecord", Difficulty::Professional, "Hollow", true, Difficulty::Professional},
                      Step{"IncompleteJournal", Difficulty::Normal, "Warden", false, Difficulty::Normal}),
    [](const ::testing::TestParamInfo<Step>& info) { return std::string(info.param.name); });

// Online, each peer leaves for the hub after its own advertisement, which ends at once.
TEST(MissionResults, ATeamGoesBackToTheHub) {
  EndingTeam team(2, "results-online");
  ASSERT_TRUE(team.Start()) << team.Error();
  // Both peers mark the same evidence, but only peer 1 opens its results. Peer 0 therefore stays
  // at 100 coins while peer 1 gets 102.
  for (int peer : team.Peers()) Mark(team, peer, {{EvidenceType::EMFReader}, "Warden", false});
  MissionResults* results = OpenResults(team, 1);
  ASSERT_NE(results, nullptr);
  team.Run(0.05f);
  ASSERT_NE(results->adManager, nullptr);
  CloseInAFrame(team, *results);
  EXPECT_EQ(ActiveScene(team, 1), "MultiplayerHub");
  EXPECT_EQ(ActiveScene(team, 0), "Ending") << "the other player's results are their own";
  EXPECT_EQ(team.Record(1).coins, 102);
  EXPECT_EQ(team.Record(0).coins, 100);
}

TEST(AdManager, AFullScreenAdvertisementEndsAtOnceAndCallsBackOnce) {
  EndingTeam team(1, "ads");
  ASSERT_TRUE(team.Start()) << team.Error();
  AdManager* ads = team[0].GetScene().FindObjectOfType<AdManager>();
  ASSERT_NE(ads, nullptr);
  int called = 0;
  ads->ShowInterstitial([&] { ++called; });
  // Checked with no frame run in between: the callback has to come before ShowInterstitial
  // returns.
  EXPECT_EQ(called, 1);
  // The banner is put up first so that its absence after the results open proves they hid it.
  ads->ShowBanner();
  EXPECT_TRUE(ads->IsBannerShown());
  ASSERT_NE(OpenResults(team, 0), nullptr);
  team.Run(0.05f);
  EXPECT_FALSE(ads->IsBannerShown()) << "the results hide the banner";
}

// Five photographs, the second and fourth showing the ghost: four frames, "5/4", and on close the
// second kept as the ghost type's photo, then the results.
TEST(Gallery, ShowsFourFramesAndKeepsTheFirstPhotoOfTheGhost) {
  EndingTeam team(1, "gallery");
  ASSERT_TRUE(team.Start()) << team.Error();
  sh::Runtime& runtime = team[0].GetRuntime();
  std::vector<PhotoCamera::GhostPhoto>& photos = PhotoCamera::photos(runtime);
  photos.clear();
  for (int i = 0; i < 5; ++i) {
    sh::Image pixels(4, 3);
    // The first byte tells the photographs apart: 0, 40, 80, 120, 160. Those showing the ghost
    // carry 40 and 120, so a kept 40 means the earlier one was chosen.
    pixels.Pixel(0, 0)[0] = static_cast<std::uint8_t>(40 * i);
    photos.push_back({i == 1 || i == 3, std::make_shared<sh::Texture>(pixels)});
  }
  Gallery* gallery = nullptr;
  {
    sh::Runtime::Scope scope(runtime);
    gallery = dynamic_cast<Gallery*>(team.Windows(0).Open(WindowType::Gallery));
  }
  ASSERT_NE(gallery, nullptr);
  team.Run(0.05f);
  EXPECT_EQ(Shown(gallery->photosCountField), "5/4");
  std::vector<PhotoFrame*> frames;
  for (PhotoFrame* frame : team[0].GetScene().FindObjectsOfType<PhotoFrame>()) frames.push_back(frame);
  ASSERT_EQ(frames.size(), 4u);
  // Compares texture addresses: the frames show the very textures of the first four photographs,
  // in order. The fifth is counted in "5/4" but gets no frame.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(frames[i]->photo->GetTexture(), photos[i].texture.get()) << i;
  {
    sh::Runtime::Scope scope(runtime);
    gallery->Close();
  }
  team.Run(0.05f);
  // A save manager made after the close, so the photo is read from what was stored for this
  // runtime.
  SaveManager saves(runtime);
  const SaveManager::GhostParams* kept = saves.ghostPhotos().Find("Warden");
  ASSERT_NE(kept, nullptr);
  const std::optional<sh::Image> image = SaveManager::DecodePhoto(*kept);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Pixel(0, 0)[0], 40) << "the first photograph that shows the ghost";
  EXPECT_EQ(team.OpenCount(0, WindowType::Gallery), 0);
  EXPECT_EQ(team.OpenCount(0, WindowType::MissionResults), 1);
}

TEST(Gallery, WithoutAPhotoOfTheGhostKeepsNothingAndStillLeadsToTheResults) {
  EndingTeam team(1, "gallery-none");
  ASSERT_TRUE(team.Start()) << team.Error();
  sh::Runtime& runtime = team[0].GetRuntime();
  PhotoCamera::photos(runtime).clear();
  // One photograph without the ghost, so the list is not empty and the missing ghost alone is
  // tested.
  PhotoCamera::photos(runtime).push_back({false, std::make_shared<sh::Texture>(sh::Image(4, 3))});
  {
    sh::Runtime::Scope scope(runtime);
    Window* gallery = team.Windows(0).Open(WindowType::Gallery);
    ASSERT_NE(gallery, nullptr);
    // Closed in the same scope with no frame run since opening; the results must follow even so.
    gallery->Close();
  }
  team.Run(0.05f);
  EXPECT_EQ(SaveManager(runtime).ghostPhotos().Find("Warden"), nullptr);
  EXPECT_EQ(team.OpenCount(0, WindowType::MissionResults), 1);
}

}  // namespace
}  // namespace ending_test
