// The small shared services: the random pick, scene loading with its fall-back to downloaded
// content, the on-screen log, and the shared enums' names.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <list>
#include <map>

#include "core/debug_display.h"
#include "core/game_classes.h"
#include "core/game_types.h"
#include "core/scene_loader.h"
#include "core/utils.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/ui/text.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

TEST(UtilsRandom, DrawsEveryElementAboutEquallyAndIsRepeatableFromTheSeed) {
  // A list has no random access, so the pick must also work for containers that can only be
  // walked; the array below covers the indexed kind.
  const std::list<char> letters{'a', 'b', 'c'};
  sh::Random generator(7);
  std::map<char, int> counts;
  for (int i = 0; i < 3000; ++i) ++counts[CampUtils::Utils::Random(letters, generator)];
  // The map holds only letters that were drawn, so the loop below would miss an absent one; this
  // size check catches it. With 3000 draws over three letters each is expected 1000 times, and the
  // margin of 120 is over four standard deviations.
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [letter, count] : counts) EXPECT_NEAR(count, 1000, 120) << letter;

  sh::Random a(42), b(42);
  const std::array<int, 5> numbers{10, 20, 30, 40, 50};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(CampUtils::Utils::Random(numbers, a), CampUtils::Utils::Random(numbers, b));
}

TEST(UtilsRandom, AnEmptyCollectionIsRefused) {
  sh::Random generator;
  const std::vector<int> none;
  EXPECT_THROW(CampUtils::Utils::Random(none, generator), std::invalid_argument);
}

// The scene manager is built on the runtime and the assets, so it is declared after them. The
// loader is given only the runtime, and SceneLoadingAlone shows what happens when that has no
// manager.
class SceneLoading : public ::testing::Test {
 protected:
  SceneLoading() { RegisterGameClasses(runtime.Classes()); }
  sh::Runtime runtime{"scenes"};
  sh::LogCapture log{runtime.Log()};
  sh::AssetStore assets{runtime, std::filesystem::path(SH_SOURCE_DIR) / "tests/fixtures/core"};
  sh::SceneManager scenes{runtime, assets};
};

TEST_F(SceneLoading, APackagedSceneLoadsByNameAndAnyOtherFromScenesFolderWithAWarning) {
  // No frame runs between this call and the checks: a packaged scene is active as soon as the call
  // returns.
  ASSERT_TRUE(SceneLoader::LoadScene(runtime, "Start"));
  EXPECT_EQ(runtime.ActiveScene().Name(), "Start");
  EXPECT_TRUE(log.Messages().empty());

  std::vector<std::string> loaded;
  // Added after Start has loaded, so the list counts the downloaded scene alone and its size of 1
  // means one notice.
  scenes.sceneLoaded.Add([&](sh::Scene& scene) { loaded.push_back(scene.Name()); });
  ASSERT_TRUE(SceneLoader::LoadScene(runtime, "Haunted"));
  EXPECT_TRUE(log.Contains(
      sh::LogLevel::Warning,
      "Scene Haunted is not among the packaged scenes; loading it from the downloaded content"));
  EXPECT_EQ(runtime.ActiveScene().Name(), "Start") << "downloaded scenes load over the next frames";
  runtime.Run(3, kFrame);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_NE(runtime.ActiveScene().Find("HauntedObject"), nullptr);
}

TEST(SceneLoadingAlone, WithoutASceneManagerNothingLoads) {
  sh::Runtime runtime("bare");
  sh::LogCapture log(runtime.Log());
  // The failure is reported by the return value and an error in the log, with no exception.
  EXPECT_FALSE(SceneLoader::LoadScene(runtime, "Start"));
  EXPECT_TRUE(log.Contains(sh::LogLevel::Error, "SceneLoader: no SceneManager; cannot load Start"));
}

class OnScreenLog : public ::testing::Test {
 protected:
  DebugDisplay& MakeDisplay(const char* name) {
    sh::Runtime::Scope scope(runtime);
    sh::GameObject& object = runtime.ActiveScene().CreateGameObject(name);
    sh::Text& text = object.AddComponent<sh::Text>();
    // The text field is authored before the display wakes.
    sh::Scene::LoadingScope loading(runtime.ActiveScene());
    // While the loading scope is open the component does not wake, which leaves time to set
    // logText. On return the locals go in reverse order, so loading ends first and the display
    // wakes with the runtime still current.
    DebugDisplay& display = object.AddComponent<DebugDisplay>();
    display.logText = &text;
    return display;
  }
  std::string Shown(DebugDisplay& display) { return display.logText->GetText(); }

  sh::Runtime runtime{"log"};
};

TEST_F(OnScreenLog, AfterEightMessagesTheDisplayShowsTheLastSevenOldestFirst) {
  runtime.Log().Info("before any display");
  DebugDisplay& display = MakeDisplay("Log");
  // The display keeps seven messages: the eighth pushes out message 1, and the text starts at
  // message 2.
  for (int i = 1; i <= 8; ++i) runtime.Log().Warning("message {0}", i);
  EXPECT_EQ(Shown(display), "message 2\nmessage 3\nmessage 4\nmessage 5\nmessage 6\nmessage 7\nmessage 8");
}

TEST_F(OnScreenLog, TheNewestDisplayIsInUseAndTheQueueOutlivesDisplays) {
  DebugDisplay& old = MakeDisplay("Old");
  runtime.Log().Info("one");
  DebugDisplay& current = MakeDisplay("Current");
  runtime.Log().Info("two");
  // The old display is alive but no longer in use, so its text stays at the first message, while
  // the new one starts from the queue that already holds it.
  EXPECT_EQ(Shown(old), "one");
  EXPECT_EQ(Shown(current), "one\ntwo") << "each message queued once";
  {
    sh::Runtime::Scope scope(runtime);
    runtime.ActiveScene().Destroy(current.GetGameObject());
  }
  runtime.Frame(kFrame);
  // No display is in use now, and the old one does not take over again. The message is not queued
  // either, so the next display shows one, two and three without it.
  runtime.Log().Info("unseen");
  DebugDisplay& next = MakeDisplay("Next");
  runtime.Log().Info("three");
  EXPECT_EQ(Shown(next), "one\ntwo\nthree");
  EXPECT_EQ(Shown(old), "one");
}

TEST(SharedTypes, NamesAreTheDesignsAndRoundTrip) {
  EXPECT_EQ(NameOf(Sound::Player_panick), "Player_panick");
  EXPECT_EQ(NameOf(Sound::Truck_Engine), "Truck_Engine");
  EXPECT_EQ(AllValues<Sound>().size(), 20u);
  EXPECT_EQ(NameOf(WindowType::Revive), "Revive");
  // The numbers are pinned as well as the names, so a value slipped in ahead of these that shifts
  // them is noticed.
  EXPECT_EQ(static_cast<int>(WindowType::TakeThePicture), 12);
  EXPECT_EQ(static_cast<int>(Difficulty::Professional), 3);
  EXPECT_EQ(ValueNamed<Phrase>("AreYouAngry"), Phrase::AreYouAngry);
  EXPECT_EQ(ValueNamed<Phrase>("Boo"), std::nullopt);
  // A number that no sound has gives an empty name, and above, an unknown name gives no value;
  // neither is an error.
  EXPECT_EQ(NameOf(static_cast<Sound>(20)), "");
  // The round trip also proves the names distinct: if two window types shared one, the lookup
  // could return only one of them.
  for (WindowType type : AllValues<WindowType>()) EXPECT_EQ(ValueNamed<WindowType>(NameOf(type)), type);
  const std::pair<EvidenceType, const char*> shown[] = {{EvidenceType::EMFReader, "EMF Red"},
                                                        {EvidenceType::TempBelowZero, "Freezing Temperature"},
                                                        {EvidenceType::HandPrints, "Fingerprints"},
                                                        {EvidenceType::Sign, "Ghost Writing"},
                                                        {EvidenceType::Radio, "Spirit Box"}};
  for (const auto& [type, text] : shown) EXPECT_EQ(DisplayName(type), text);
  // Formatting uses the enum's own name, not a display text such as those checked above.
  EXPECT_EQ(sh::Format("{0} at {1}", Sound::OpenDoor, Difficulty::Hard), "OpenDoor at Hard");
}

}  // namespace
