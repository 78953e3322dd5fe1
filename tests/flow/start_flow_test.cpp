// The first screens on the shipped scenes, played with taps and keys: a first start creates a
// character and then shows the statistics; browsing the skins shows and hides the arrows as the
// design says; the settings store the sensitivity truncated and keep the desktop settings; web pages
// open only for http(s) addresses; single play opens an offline room; the start screen disconnects
// and marks the player out of a mission; the content loader.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <thread>

#include "core/audio_manager.h"
#include "core/game_classes.h"
#include "core/loading_screen.h"
#include "flow/character_menu_initer.h"
#include "flow/character_selection.h"
#include "flow/content_loader.h"
#include "flow/flow_game.h"
#include "flow/game_settings.h"
#include "flow/lobby_steps.h"
#include "flow/settings_window.h"
#include "flow/skin_data.h"
#include "flow/start_screen_initer.h"
#include "flow/web_page_opener.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/content_bundle.h"
#include "platform/assets/content_store.h"
#include "platform/assets/local_http_server.h"
#include "platform/core/format.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "player/hand_point.h"

namespace flow_test {
namespace {

std::string TextOf(const sh::Ref<sh::Text>& text) { return text ? text->GetText() : "<none>"; }

// An absent button counts as hidden, just like one whose own object is switched off.
bool Shown(const sh::Ref<sh::Button>& button) { return button && button->GetGameObject().ActiveSelf(); }

TEST(StartFlow, AFirstStartCreatesACharacterAndThenShowsTheStatistics) {
  FlowLobby lobby(1);
  FlowGame& game = lobby[0];
  game.Device().Start();
  lobby.Frames(3);
  ASSERT_EQ(game.SceneName(), "CharacterMenu");
  CharacterSelection* create = game.Find<CharacterSelection>();
  ASSERT_NE(create, nullptr);
  ASSERT_EQ(create->characters.size(), 4u);

  // Enter with no name confirms nothing.
  game.PressKey(sh::Key::Enter);
  // Input takes effect as frames run, so each key or tap is followed by a few frames before its
  // result is read.
  lobby.Frames(3);
  EXPECT_EQ(game.SceneName(), "CharacterMenu");
  EXPECT_FALSE(game.Profile());

  // The name by keyboard, two steps right (a key and a tap), then Enter.
  game.Tap(*create->inputField);
  lobby.Frames(3);
  game.Type("Mara");
  lobby.Frames(2);
  game.PressKey(sh::Key::Right);
  lobby.Frames(3);
  game.Tap(*create->rigth);
  lobby.Frames(3);
  // The key and the tap each moved the selection by one, from 0 to 2. The arrow key counted even
  // though the name field had just been typed into, and the name came through unchanged.
  EXPECT_EQ(create->indexCharacter, 2);
  EXPECT_EQ(create->playerName, "Mara");
  game.PressKey(sh::Key::Enter);
  ASSERT_TRUE(lobby.RunUntil([&] { return game.SceneName() == "StartScreen"; }, 10));
  lobby.Frames(3);

  const std::optional<SaveManager::PlayerData> profile = game.Profile();
  ASSERT_TRUE(profile);
  // The profile holds the typed name, skin 2 with its sex, and the starting values 0, 1 and 100,
  // which the three labels below show as experience, level and coins.
  EXPECT_EQ(*profile, SaveManager::PlayerData("Mara", 2, Difficulty::Easy, "Female", false, 0, 1, 100));
  StartScreenIniter* start = game.Find<StartScreenIniter>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(TextOf(start->experienceText), "XP: 0");
  EXPECT_EQ(TextOf(start->levelText), "Level: 1");
  EXPECT_EQ(TextOf(start->coinsText), "Coins: 100");
  // The choice must reach the session's local player as well as the saved profile.
  const sh::NetPlayer& me = game.Session().LocalPlayer();
  EXPECT_EQ(me.nickname, "Mara");
  EXPECT_EQ(me.GetInt("SkinID"), 2);
  EXPECT_EQ(me.GetString("PlayerSex"), "Female");
  EXPECT_EQ(me.GetBool("IsInGame"), false);
  EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(StartFlow, ShippedSkinsAreOrderedByNameWithHandsHeadsAndBothVoices) {
  FlowGame game("skins");
  sh::Runtime::Scope scope(game.Runtime());
  SkinDataBase skins(game.Runtime());
  skins.LoadSkins();
  std::vector<std::string> names, sexes;
  for (const sh::Ref<sh::GameObject>& skin : skins.GetSkins()) {
    SCOPED_TRACE(skin->Name());
    names.push_back(skin->Name());
    const SkinData* data = skin->GetComponent<SkinData>();
    ASSERT_NE(data, nullptr);
    sexes.push_back(data->sex());
    EXPECT_NE(data->head(), nullptr);
    EXPECT_NE(skin->GetComponentInChildren<HandPoint>(true), nullptr);
    // The sex serves as a folder name in the voice path: for a skin of sex "Female" the phrase is
    // looked up at PhrasesSound/Female/GiveMeASign. A skin whose sex has no such folder would fail
    // here.
    EXPECT_TRUE(game.Device().Assets().Exists("PhrasesSound/" + data->sex() + "/GiveMeASign"));
  }
  // The order matters because a profile stores a skin as a number: a skin added or renamed may
  // change which one a stored number means.
  EXPECT_EQ(names, (std::vector<std::string>{"Agnes", "Bruno", "Clara", "Dmitri"}));
  EXPECT_EQ(sexes, (std::vector<std::string>{"Female", "Male", "Female", "Male"}));
  // Going from id to skin and back gives the same id. With four skins 3 is the last valid one, and
  // the ids just outside either end, 4 and -1, give null.
  EXPECT_EQ(skins.GetSkinIDBySkin(skins.GetSkinByID(3)), 3);
  EXPECT_EQ(skins.GetSkinByID(4), nullptr) << "an id a peer may send that no skin has";
  EXPECT_EQ(skins.GetSkinByID(-1), nullptr);
}

// ---- browsing the skins: one, three and the four shipped ones

struct Browse {
  // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  std::string name;
  std::string assets;  // under the source folder
  // How many skins the folder holds; the last valid index is one less.
  int skins;
};

// Builds the character menu in a bare runtime, without a device or a lobby, from the asset folder
// named by the parameter. The tests then drive the CharacterSelection through its buttons' click
// events and read the result from its fields.
class SkinBrowsing : public ::testing::TestWithParam<Browse> {
 protected:
  void SetUp() override {
    sh::Runtime::Scope scope(runtime);
    // Classes and loaders are registered before the first object is made and the first frame runs,
    // because the menu is built from assets that use the game's own components.
    RegisterGameClasses(runtime.Classes());
    RegisterGameLoaders(assets);
    sh::Scene& scene = runtime.ActiveScene();
    auto& windows = scene.CreateGameObject("Windows").AddComponent<WindowsManager>();
    sh::GameObject& ui = scene.CreateGameObject("Canvas");
    ui.AddComponent<sh::Canvas>();
    ui.AddComponent<CharacterMenuIniter>().windowsManager = &windows;
    // The menu's initer has its window manager by now; these frames let it create the selection
    // that is looked up next.
    runtime.Run(2, kFrame);
    selection = scene.FindObjectOfType<CharacterSelection>();
  }
  // The arrows shown, the selection, and the viewpoint arriving at it within a second.
  void Expect(bool left, bool right, int index) {
    SCOPED_TRACE(sh::Format("at {0}", index));
    // After a press no frame has run yet at this point, so the arrows and the index have to change
    // within the click itself. Only the viewpoint is given time.
    EXPECT_EQ(Shown(selection->left), left);
    EXPECT_EQ(Shown(selection->rigth), right);
    EXPECT_EQ(selection->indexCharacter, index);
    runtime.Run(62, kFrame);
    // The characters stand 1.5 apart along x, so index 2 puts the viewpoint at 3.0. The tolerance
    // covers what is left of a glide that only closes in on its target.
    EXPECT_NEAR(selection->operator_->GetTransform().Position().x, 1.5f * static_cast<float>(index), 0.01f);
  }
  // The click event is raised directly, with no pointer or hit test, so a press works even on an
  // arrow that is not shown.
  void Press(const sh::Ref<sh::Button>& button) {
    sh::Runtime::Scope scope(runtime);
    button->onClick.Invoke();
  }

  // Members are built from here downwards and destroyed in reverse, so the prefs and asset stores,
  // which are given this runtime, go before it does. The temporary folder likewise outlives the
  // prefs store that is given its path.
  sh::Runtime runtime{"browse"};
  sh::LogCapture log{runtime.Log()};
  sh::test::TempFolder data;
  sh::PrefsStore prefs{runtime, data.Path()};
  sh::AssetStore assets{runtime, std::filesystem::path(SH_SOURCE_DIR) / GetParam().assets};
  // Stays null when the menu did not come up.
  CharacterSelection* selection = nullptr;
};

TEST_P(SkinBrowsing, TheArrowsFollowTheDesignsRules) {
  ASSERT_NE(selection, nullptr);
  const int last = GetParam().skins - 1;
  ASSERT_EQ(static_cast<int>(selection->characters.size()), GetParam().skins);
  for (int i = 0; i <= last; ++i)
    EXPECT_EQ(selection->characters[static_cast<std::size_t>(i)]->GetTransform().Position(),
              glm::vec3(1.5f * static_cast<float>(i), 0.f, 0.f));
  Expect(false, true, 0);  // right is shown even with one skin; it goes at the first press
  // Going right, the left arrow shows from the first step on and the right one goes at the last
  // skin. With three skins, index 1 shows both arrows and index 2 only the left.
  for (int i = 1; i <= last; ++i) {
    Press(selection->rigth);
    Expect(true, i < last, i);
  }
  // With a single skin the loop above does nothing. A press to the right must not run past the
  // end: the index stays 0 and no arrow is left.
  if (last == 0) {
    Press(selection->rigth);
    Expect(false, false, 0);
    return;
  }
  // The way back mirrors this: with three skins, index 1 shows both arrows again and index 0 only
  // the right.
  for (int i = last - 1; i >= 0; --i) {
    Press(selection->left);
    Expect(i > 0, true, i);
  }
}

// With three skins or more.
class ViewpointGlide : public SkinBrowsing {};

// Two quick presses lead to index 2 without a stop at index 1, so the test needs at least three
// skins.
TEST_P(ViewpointGlide, TheViewpointGlidesAndAPressMidwayGoesOnFromThere) {
  Press(selection->rigth);
  runtime.Run(6, kFrame);
  const float early = selection->operator_->GetTransform().Position().x;
  // The first target is x = 1.5, so 0.75 is half the way. After six frames the viewpoint must have
  // left 0 but not yet reached that half.
  EXPECT_GT(early, 0.f);
  EXPECT_LT(early, 0.75f) << "it closes a growing share each frame, not all at once";
  Press(selection->rigth);  // the running move stops; the new one starts from here
  runtime.Run(62, kFrame);
  EXPECT_NEAR(selection->operator_->GetTransform().Position().x, 3.f, 0.01f);
}

// The "Shipped" case reads the real assets folder, so a skin added there also changes the count of
// 4 here, the one in the suite below, and the lists of names and sexes above.
INSTANTIATE_TEST_SUITE_P(Skins, SkinBrowsing,
                         ::testing::Values(Browse{"One", "tests/fixtures/flow/OneSkin", 1},
                                           Browse{"Three", "tests/fixtures/flow/ThreeSkins", 3},
                                           Browse{"Shipped", "assets", 4}),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Skins, ViewpointGlide,
                         ::testing::Values(Browse{"Three", "tests/fixtures/flow/ThreeSkins", 3},
                                           Browse{"Shipped", "assets", 4}),
                         [](const auto& info) { return info.param.name; });

// ---- settings

class Settings : public ::testing::Test {
 protected:
  // Opens the settings the way a player does, through the start screen's button. A fatal assertion
  // here keeps the test body from running, so the tests use the window without checking it again.
  void SetUp() override {
    StartScreenIniter* start = EnterStartScreen(lobby, 0);
    ASSERT_NE(start, nullptr);
    game().Tap(*start->settingsButton);
    lobby.Frames(4);
    window = game().Find<SettingsWindow>();
    ASSERT_NE(window, nullptr);
  }
  FlowGame& game() { return lobby[0]; }
  sh::PrefsStore& prefs() { return *game().Device().Prefs(); }

  FlowLobby lobby{1};
  // Set once in SetUp and not updated; after the window closes it has to be looked up anew.
  SettingsWindow* window = nullptr;
};

TEST_F(Settings, TheSensitivityIsStoredTruncatedTowardsZero) {
  // With nothing chosen yet the sensitivity is 5, on the slider and in the label.
  EXPECT_EQ(TextOf(window->sensitivityText), "5");
  EXPECT_FLOAT_EQ(window->sensitivitySlider->Value(), 5.f);
  struct Case {
    float value;
    int stored;
    const char* shown;
  };
  // The slider and its label keep the fraction while the stored integer drops it: 7.9 is shown as
  // 7.9 and stored as 7, where rounding would store 8.
  for (const Case& c : {Case{7.9f, 7, "7.9"}, Case{1.f, 1, "1"}, Case{9.99f, 9, "9.99"}, Case{5.5f, 5, "5.5"}}) {
    SCOPED_TRACE(c.shown);
    sh::Runtime::Scope scope(game().Runtime());
    window->sensitivitySlider->SetValue(c.value);
    // The fallback of -1 lies outside the values tested, so a sensitivity that was never stored
    // cannot pass for a stored one.
    EXPECT_EQ(prefs().GetInt("Sensitivity", -1), c.stored);
    EXPECT_EQ(TextOf(window->sensitivityText), c.shown);
  }
  // The arrow keys move it by whole steps.
  game().PressKey(sh::Key::Right);
  lobby.Frames(3);
  // The step starts from the slider's own 5.5, left by the last case, and gives 6.5, stored as 6.
  // Had it started from the stored 5, the slider would stand at 6.
  EXPECT_FLOAT_EQ(window->sensitivitySlider->Value(), 6.5f);
  EXPECT_EQ(prefs().GetInt("Sensitivity", -1), 6);
  // The save manager reads the same truncated integer, not the slider's fraction.
  EXPECT_EQ(SaveManager(game().Runtime()).GetSensitivity(), 6);
}

TEST_F(Settings, SoundSwitchesFullscreenAndTheServerAddressAreKept) {
  ASSERT_NE(AudioManager::instance(game().Runtime()), nullptr);
  EXPECT_TRUE(window->music->IsOn());
  std::vector<bool> fullscreen;
  // The event is recorded next to the preference, to show that listeners are told once and with
  // the new value.
  GameSettings::EventsOf(game().Runtime()).fullscreenChanged.Add([&](bool on) { fullscreen.push_back(on); });

  game().Tap(*window->music);
  lobby.Frames(3);
  game().Tap(*window->fullscreen);
  lobby.Frames(3);
  // The music was tapped and stores 0. The effects were not, yet they read 1 instead of the
  // fallback -1, so their state is stored too.
  EXPECT_EQ(prefs().GetInt("MusicIsOn", -1), 0);
  EXPECT_EQ(prefs().GetInt("SFXIsOn", -1), 1);
  EXPECT_EQ(prefs().GetInt("Fullscreen", -1), 1);
  EXPECT_EQ(fullscreen, std::vector<bool>{true});

  EXPECT_EQ(window->serverAddress->GetText(), "127.0.0.1:27960");
  // Each row starts from what the row before left. A refused entry falls back to the last accepted
  // address: port 99999 is above the limit of 65535, so the second row's address stays. A host
  // name without a port is kept as typed.
  for (const auto& [typed, kept] : {std::pair{"not an address!", "127.0.0.1:27960"},
                                    std::pair{"192.168.1.20:27961", "192.168.1.20:27961"},
                                    std::pair{"host:99999", "192.168.1.20:27961"},
                                    std::pair{"rooms.example.org", "rooms.example.org"}}) {
    SCOPED_TRACE(typed);
    game().Tap(*window->serverAddress);
    lobby.Frames(3);
    {
      // Without this clearing, the typed text would join the address already in the field.
      sh::Runtime::Scope scope(game().Runtime());
      window->serverAddress->SetText("");  // the player clears the field, types, and presses Enter
    }
    game().Type(std::string(typed));
    lobby.Frames(1);
    game().PressKey(sh::Key::Enter);
    lobby.Frames(3);
    // Both places are compared because a refused entry has to be replaced in the field as well,
    // not merely left unsaved.
    EXPECT_EQ(GameSettings(game().Runtime()).ServerAddress(), kept);
    EXPECT_EQ(window->serverAddress->GetText(), kept);
  }
  // Escape closes the window.
  game().PressKey(sh::Key::Escape);
  lobby.Frames(3);
  EXPECT_EQ(game().Find<SettingsWindow>(), nullptr);
}

// ---- external pages

TEST(WebPages, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opens;
  };
  // The scheme is matched in either case and needs something after it. Other schemes are refused,
  // and so is text that a command-line opener would read as an option. A space or line break
  // anywhere refuses the address, while a dollar sign and parentheses pass, since they are legal
  // characters in one.
  for (const Case& c : {Case{"https://shadowhill.example/store", true}, Case{"http://127.0.0.1:8080/p?a=1#x", true},
                        Case{"HTTPS://EXAMPLE.ORG", true}, Case{"https://", false}, Case{"file:///etc/passwd", false},
                        Case{"javascript:alert(1)", false}, Case{"--help", false},
                        Case{"https://a.example/x y", false}, Case{"https://a.example/\n", false},
                        Case{"https://a.example/$(reboot)", true}, Case{"ftp://a.example/", false},
                        Case{"https://a.example/\"; rm -rf ~", false}, Case{"", false}}) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(WebPageOpener::IsWebAddress(c.address), c.opens);
  }
  // The address has 18 characters and 2,100 more follow: 2,118 in all, well formed and refused for
  // its length alone.
  EXPECT_FALSE(WebPageOpener::IsWebAddress("https://a.example/" + std::string(2100, 'a')));
}

TEST(WebPages, TheStorePageAndThePrivacyPolicyOpenWithTheDesktopsOpener) {
  FlowLobby lobby(1);
  FlowGame& game = lobby[0];
  std::vector<std::string> opened;
  // The launcher is replaced before the first tap, so no browser opens on the machine running the
  // test and the addresses are collected in the order they were asked for.
  WebPageOpener::SetLauncher(game.Runtime(), [&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  StartScreenIniter* start = EnterStartScreen(lobby, 0);
  ASSERT_NE(start, nullptr);
  game.Tap(*start->feedbackButton);
  lobby.Frames(3);
  game.Tap(*start->settingsButton);
  lobby.Frames(3);
  game.Tap(*game.Find<SettingsWindow>()->privacyPolicyButton);
  lobby.Frames(3);
  // No address is stored yet, so the built-in defaults are used: the store page from the feedback
  // button, then the privacy policy.
  EXPECT_EQ(opened, (std::vector<std::string>{std::string(GameSettings::defaultStorePage),
                                              std::string(GameSettings::defaultPrivacyPolicy)}));
  // A stored address that is no web page is refused before anything is started.
  game.Device().Prefs()->SetString("PrivacyPolicyAddress", "file:///etc/passwd");
  game.Tap(*game.Find<SettingsWindow>()->privacyPolicyButton);
  lobby.Frames(3);
  // Still two: the refused address never reached the launcher. The window was already open when
  // the address was stored, so the button has to read it at the press.
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(game.Logged().Contains(
      sh::LogLevel::Warning, "WebPageOpener: \"file:///etc/passwd\" is not an http or https address; not opened"));
}

// ---- single play, coming back

TEST(StartFlow, SinglePlayOpensAnOfflineRoomOfOneAndLoadsTheMission) {
  FlowLobby lobby(1);
  FlowGame& game = lobby[0];
  StartScreenIniter* start = EnterStartScreen(lobby, 0);
  ASSERT_NE(start, nullptr);
  game.PressKey(sh::Key::Num1);
  std::string shown;
  // The text is copied as soon as a loading screen is seen, so that it can be compared later
  // without holding on to the screen.
  ASSERT_TRUE(lobby.RunUntil([&] {
    if (LoadingScreen* loading = game.Find<LoadingScreen>()) shown = loading->text;
    return !shown.empty();
  }, 3));
  EXPECT_EQ(shown, "Loading");
  ASSERT_TRUE(lobby.RunUntil([&] { return game.SceneName() == "Shadow Hill House"; }, 30));
  EXPECT_TRUE(game.Session().IsOffline());
  // Offline play still takes place in a room, whose only player is also its host.
  ASSERT_TRUE(game.Session().InRoom());
  // A room name here is a digit from 0 to 8, a lower-case letter from a to y and an upper-case one
  // from A to Y, such as "4kT".
  EXPECT_TRUE(std::regex_match(game.Session().CurrentRoom()->name, std::regex("[0-8][a-y][A-Y]")));
  EXPECT_EQ(game.Session().Players().size(), 1u);
  EXPECT_TRUE(game.Session().IsHost());
}

TEST(StartFlow, TheStartScreenMarksThePlayerOutOfAMissionAndDisconnects) {
  FlowLobby lobby(1);
  FlowGame& game = lobby[0];
  // The profile says the player is in a mission and the session is connected before the game
  // starts. Otherwise the start screen would have nothing to undo and the checks below would pass
  // without it.
  game.SaveProfile(ProfileOf("peer0", 1, true));
  game.Session().Connect("memory");
  ASSERT_TRUE(lobby.RunUntil([&] { return game.Session().IsConnected(); }, 30));
  game.Device().Start();
  lobby.Frames(3);
  ASSERT_EQ(game.SceneName(), "StartScreen");
  EXPECT_FALSE(game.Session().IsConnected());
  // The mark is cleared in two places, the saved profile and the local player's property.
  EXPECT_EQ(game.Profile()->isInGame, false);
  EXPECT_EQ(game.Session().LocalPlayer().GetBool("IsInGame"), false);
  // A second visit makes no second sound manager.
  ASSERT_NE(OpenTeams(lobby, 0), nullptr);
  game.PressKey(sh::Key::Escape);
  ASSERT_TRUE(lobby.RunUntil([&] { return game.SceneName() == "StartScreen"; }, 30));
  lobby.Frames(3);
  EXPECT_EQ(game.Scene().FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST(StartFlow, WhenTheRoomServerDoesNotAnswerThePlayerIsToldSo) {
  FlowGame game("alone", nullptr);  // a game with no way onto any server
  game.SaveProfile(ProfileOf("alone", 0));
  game.Device().Start();
  game.Frames(3);
  StartScreenIniter* start = game.Find<StartScreenIniter>();
  ASSERT_NE(start, nullptr);
  game.PressKey(sh::Key::Num2);
  game.Frames(3);
  // The loading screen has to be seen first, so that its absence after the wait means it was taken
  // down.
  ASSERT_NE(game.Find<LoadingScreen>(), nullptr);
  // Two seconds and the connection's time limit, turned into frames. The cast drops any fraction,
  // so two more frames make sure that the limit has passed.
  game.Frames(static_cast<int>((2.f + NetworkInitializer::timeOut) / kFrame) + 2);
  EXPECT_EQ(game.Find<LoadingScreen>(), nullptr);
  EXPECT_EQ(game.SceneName(), "StartScreen");
  // Only a part of the message is looked for, so the label may say more around it.
  EXPECT_NE(TextOf(start->connectionText).find("No answer from the room server at 127.0.0.1:27960"),
            std::string::npos);
}

// ---- content download

// A loader with its two bars on objects of their own, so they can be read after it is gone.
class Content : public ::testing::Test {
 protected:
  // Makes a new loader and new bars, then runs frames until the loader has removed itself or
  // `maxFrames` have passed; the tests check `loader` to tell the two apart. A second call in one
  // test points `file`, `all` and `loader` at the new objects.
  void Run(int maxFrames) {
    sh::Runtime::Scope scope(game.Runtime());
    sh::Scene& scene = game.Scene();
    file = &scene.CreateGameObject("File").AddComponent<sh::UiImage>();
    all = &scene.CreateGameObject("All").AddComponent<sh::UiImage>();
    loader = &scene.CreateGameObject("Loader").AddComponent<ContentLoader>();
    loader->localProgress = file.Get();
    loader->globalProgress = all.Get();
    // A download runs on a worker thread over a real socket: frames give it real time to answer.
    for (int i = 0; i < maxFrames && loader; ++i) {
      game.Frame();
      // The loader may have gone during the frame just run, so it is asked again before the bar is
      // noted.
      if (loader) fileSeen.push_back(file->FillAmount());
      // The first three frames run without a pause, which is enough when nothing is fetched. After
      // that 600 frames allow about three seconds of real time: 597 pauses of 5 ms.
      if (loader && i > 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // A bundle's bytes: one file of `size` bytes.
  static std::string BundleBytes(std::size_t size = 0) {
    // With size 0 the list stays empty, and an empty list must still encode to a valid bundle.
    std::vector<sh::BundleEntry> entries;
    if (size > 0) entries.push_back({"Notes/filler.txt", std::vector<std::uint8_t>(size, 'x')});
    std::string error;
    const std::optional<std::vector<std::uint8_t>> bytes = sh::EncodeBundle(entries, &error);
    // A fatal assertion is not allowed in a function that returns a value, so a failure is
    // recorded here and an empty string goes back.
    EXPECT_TRUE(bytes) << error;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  // Writes an empty bundle straight into the content folder. The store is not told, so its
  // catalogue does not list the file until the folder is read again.
  void Bundle(const std::string& name) {
    const std::string bytes = BundleBytes();
    std::ofstream(store().Folder() / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  sh::ContentStore& store() { return *game.Device().Content(); }
  sh::PrefsStore& prefs() { return *game.Device().Prefs(); }

  FlowGame game{"content"};
  sh::Ref<sh::UiImage> file, all;
  // Turns null once the loader is destroyed, which is how its end is noticed; a plain pointer
  // would be left dangling.
  sh::Ref<ContentLoader> loader;
  // The file bar after each frame the loader lived through. Run adds to it and does not clear it.
  std::vector<float> fileSeen;
};

TEST_F(Content, BundlesOnTheDeviceAreNotFetchedAgainAndTheCataloguesAreRefreshed) {
  Bundle("shaders.shbundle");
  Bundle("scenes.shbundle");
  // Only the file name at the end of each address matches the files placed above, so the name
  // decides whether a bundle is already on the device.
  prefs().SetString("ShaderBundleAddress", "https://content.example/b/shaders.shbundle");
  prefs().SetString("SceneBundleAddress", "https://content.example/b/scenes.shbundle");
  // An empty catalogue at this point is what makes the later count of two prove a new reading.
  ASSERT_TRUE(store().Catalogue().Bundles().empty());
  Run(10);
  EXPECT_FALSE(loader) << "the loader removes itself within a few frames";
  // Nothing was downloaded, so the file bar stays at 0, while bundles already present count as
  // done and fill the overall bar.
  EXPECT_FLOAT_EQ(file->FillAmount(), 0.f);
  EXPECT_FLOAT_EQ(all->FillAmount(), 1.f);
  EXPECT_EQ(store().Catalogue().Bundles().size(), 2u) << "the catalogues were read again";
  EXPECT_FALSE(game.Logged().ContainsFragment("did not arrive"));
}

TEST_F(Content, AFailedDownloadKeepsNoFileAndTheLoaderStillFinishes) {
  // Nothing listens on port 1: the download fails at once; the second bundle has no address.
  prefs().SetString("ShaderBundleAddress", "http://127.0.0.1:1/shaders.shbundle");
  Run(600);
  EXPECT_FALSE(loader);
  EXPECT_FALSE(store().HasLocalCopy("http://127.0.0.1:1/shaders.shbundle"));
  EXPECT_TRUE(game.Logged().Contains("ContentLoader: http://127.0.0.1:1/shaders.shbundle did not arrive"));
  // A failed bundle and one without an address both count as dealt with, or the overall bar would
  // never fill.
  EXPECT_FLOAT_EQ(all->FillAmount(), 1.f);
  EXPECT_FLOAT_EQ(file->FillAmount(), 0.f);
  // No size ever arrives here, and dividing by a missing size could give infinity or not-a-number.
  // The comparison fails for either.
  for (float seen : fileSeen) EXPECT_LE(seen, 1.f);
  std::error_code ec;
  // The folder must be empty, so a partial file under a temporary name would be reported too.
  for (const auto& entry : std::filesystem::directory_iterator(store().Folder(), ec))
    ADD_FAILURE() << "left behind: " << entry.path().filename().string();
}

TEST_F(Content, AnInterruptedDownloadIsNotTakenForAWholeFileNextTime) {
  sh::test::LocalHttpServer web;
  const std::string shaders = BundleBytes(64 * 1024), scenes = BundleBytes(16 * 1024);
  // The server answers with status 200 and then breaks off, so the status alone does not show that
  // the download failed.
  web.Add("/b/shaders.shbundle", {200, shaders, sh::test::LocalHttpServer::Ending::DropHalfway, {}});
  web.Add("/b/scenes.shbundle", {200, scenes, sh::test::LocalHttpServer::Ending::Whole, {}});
  prefs().SetString("ShaderBundleAddress", web.Url("/b/shaders.shbundle"));
  prefs().SetString("SceneBundleAddress", web.Url("/b/scenes.shbundle"));
  Run(600);
  ASSERT_FALSE(loader);
  EXPECT_FALSE(store().HasLocalCopy(web.Url("/b/shaders.shbundle"))) << "half a file is not kept";
  // The second bundle still arrives after the first one broke off: one failure does not stop the
  // rest.
  EXPECT_TRUE(store().HasLocalCopy(web.Url("/b/scenes.shbundle")));
  EXPECT_TRUE(game.Logged().ContainsFragment("shaders.shbundle did not arrive"));
  EXPECT_EQ(store().Catalogue().Bundles().size(), 1u);

  // The next start fetches only what is missing, and keeps it whole.
  web.Add("/b/shaders.shbundle", {200, shaders, sh::test::LocalHttpServer::Ending::Whole, {}});
  fileSeen.clear();
  Run(600);
  ASSERT_FALSE(loader);
  // Each run asked for the shader bundle once. The scene bundle was kept from the first run and
  // not asked for again.
  EXPECT_EQ(web.RequestCount("/b/shaders.shbundle"), 2);
  EXPECT_EQ(web.RequestCount("/b/scenes.shbundle"), 1);
  // The exact size rules out a second download added on to the first half.
  EXPECT_EQ(std::filesystem::file_size(store().Folder() / "shaders.shbundle"), shaders.size());
  EXPECT_EQ(store().Catalogue().Bundles().size(), 2u);
  EXPECT_FLOAT_EQ(all->FillAmount(), 1.f);
  // The bar ends full this time because a file was really fetched, unlike in the runs that fetched
  // nothing.
  EXPECT_FLOAT_EQ(file->FillAmount(), 1.f);
}

}  // namespace
}  // namespace flow_test
