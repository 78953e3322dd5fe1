// The way into the tutorial: offered once on the start screen to a player fresh from making their
// character, and always there to replay from the start screen's menu; either way an offline room of
// one and the tutorial scene, whose welcome window greets the player.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/window.h"
#include "core/windows_manager.h"
#include "flow/character_selection.h"
#include "flow/flow_game.h"
#include "flow/lobby_steps.h"
#include "flow/start_screen_initer.h"
#include "persistence/save_manager.h"
#include "platform/core/scene.h"
#include "platform/net/net_session.h"
#include "platform/prefs/prefs_store.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_scene.h"

namespace {

using flow_test::FlowGame;
using flow_test::FlowLobby;

// A factor for the limits given to RunUntil: 10 * kSeconds passes 600. The bare 10 used after the
// name is entered is therefore a far shorter limit.
constexpr int kSeconds = 60;

// An unassigned reference counts as not shown. The tests that expect true thereby check the wiring
// too, without a separate null check.
bool Shown(const sh::Ref<sh::GameObject>& object) { return object && object->ActiveSelf(); }

// Asked repeatedly while scenes change, so a missing manager or an empty window reference means
// "not yet" and is no failure. The name is searched for "Welcome" anywhere in it, so additions to
// the name do no harm.
bool Welcomed(FlowGame& game) {
  WindowsManager* windows = game.Find<WindowsManager>();
  if (!windows) return false;
  for (const sh::Ref<Window>& window : windows->windows())
    if (window && window->GetGameObject().Name().find("Welcome") != std::string::npos) return true;
  return false;
}

// The scene comes first because the later checks make sense only there. The room is asserted
// before its players are counted, and the errors are read last so that they cover the start of the
// tutorial as well.
void ExpectInTheTutorialAlone(FlowLobby& lobby, FlowGame& game) {
  ASSERT_TRUE(lobby.RunUntil([&] { return game.SceneName() == kTutorialScene; }, 10 * kSeconds));
  EXPECT_TRUE(game.Session().IsOffline());
  ASSERT_TRUE(game.Session().InRoom());
  EXPECT_EQ(game.Session().Players().size(), 1u);
  ASSERT_TRUE(lobby.RunUntil([&] { return Welcomed(game); }, 5 * kSeconds)) << "the tutorial did not start";
  EXPECT_NE(game.Find<TutorialController>(), nullptr);
  EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(TutorialWayIn, ANewCharacterIsOfferedTheTutorialOnce) {
  FlowLobby lobby(1);
  FlowGame& game = lobby[0];
  game.Device().Start();
  lobby.Frames(3);
  ASSERT_EQ(game.SceneName(), "CharacterMenu");
  CharacterSelection* create = game.Find<CharacterSelection>();
  ASSERT_NE(create, nullptr);
  // The field is tapped before typing so that it has the focus, and Enter then confirms the name.
  // The frames between the inputs let each one be handled before the next.
  game.Tap(*create->inputField);
  lobby.Frames(3);
  game.Type("Mara");
  lobby.Frames(2);
  game.PressKey(sh::Key::Enter);
  ASSERT_TRUE(lobby.RunUntil([&] { return game.SceneName() == "StartScreen"; }, 10));
  lobby.Frames(3);
  StartScreenIniter* start = game.Find<StartScreenIniter>();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(Shown(start->tutorialOffer)) << "a new player is offered the tutorial";

  game.Tap(*start->tutorialOfferButton);
  lobby.Frames(2);
  ASSERT_NO_FATAL_FAILURE(ExpectInTheTutorialAlone(lobby, game));
  // Accepting the offer must leave the same mark as declining it, otherwise the player would be
  // asked again on the next visit.
  EXPECT_TRUE(game.Device().Prefs()->HasKey(kTutorialOfferedKey));
}

TEST(TutorialWayIn, NotNowHidesTheOfferForGoodAndTheMenuStillLeadsThere) {
  FlowLobby lobby(1);
  FlowGame& game = lobby[0];
  StartScreenIniter* start = flow_test::EnterStartScreen(lobby, 0);
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(Shown(start->tutorialOffer));
  game.Tap(*start->skipTutorialButton);
  lobby.Frames(2);
  EXPECT_FALSE(Shown(start->tutorialOffer));
  EXPECT_EQ(game.SceneName(), "StartScreen");
  EXPECT_EQ(game.Device().Prefs()->GetInt(kTutorialOfferedKey), 1);

  // The next visit offers nothing; the menu's fifth entry replays the tutorial.
  {
    sh::Runtime::Scope scope(game.Runtime());
    // Asks the start screen for its decision directly, which stands in for a second visit without
    // loading the scene again.
    EXPECT_FALSE(start->ShouldOfferTutorial());
  }
  game.PressKey(sh::Key::Num5);
  lobby.Frames(2);
  ASSERT_NO_FATAL_FAILURE(ExpectInTheTutorialAlone(lobby, game));
}

TEST(TutorialWayIn, AnExperiencedPlayerIsNotOfferedItButCanReplayIt) {
  FlowLobby lobby(1);
  FlowGame& game = lobby[0];
  // The profile is saved before the device starts, so the game opens on the start screen and skips
  // making a character.
  game.SaveProfile(SaveManager::PlayerData("Ivo", 1, Difficulty::Normal, "Female", false, 350, 1, 140));
  game.Device().Start();
  lobby.Frames(3);
  StartScreenIniter* start = game.Find<StartScreenIniter>();
  ASSERT_NE(start, nullptr);
  // Nothing in this test has answered an offer, so it is the saved profile that keeps it hidden.
  // The menu's button must be there all the same.
  EXPECT_FALSE(Shown(start->tutorialOffer));
  ASSERT_NE(start->tutorialButton, nullptr);
  game.Tap(*start->tutorialButton);
  lobby.Frames(2);
  ASSERT_NO_FATAL_FAILURE(ExpectInTheTutorialAlone(lobby, game));
}

}  // namespace
