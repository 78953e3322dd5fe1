// Every asset that ships loads; the check names every broken file.
#include "platform/assets/asset_check.h"

#include <gtest/gtest.h>

#include "core/game_classes.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/audio/audio_assets.h"
#include "platform/audio/audio_classes.h"
#include "platform/assets/test_classes.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

// Runs the whole-store asset check twice over: on the real asset folders, where it must find
// nothing wrong, and on a small folder written with known faults, where it must name each one.
// Both tests build a runtime, a store on the folder and a scene manager, then read the count and
// the problem list from the result. Joined turns that list into text for failure messages.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(AssetCheck, EveryShippedAndFixtureAssetLoads) {
  for (const std::filesystem::path& root :
       {std::filesystem::path(SH_SOURCE_DIR) / "assets", test::FixtureAssets()}) {
    SCOPED_TRACE(root.string());
    Runtime runtime("check");
    test::RegisterTestClasses(runtime);
    RegisterGameClasses(runtime.Classes());
    AssetStore store(runtime, root);
    RegisterGameLoaders(store);
    store.RegisterRecord<test::TestLightingSet>();
    RegisterAudioAssets(store);
    LogCapture capture(runtime.Log());
    SceneManager scenes(runtime, store);
    AssetCheckResult result = CheckAllAssets(store, &scenes);
    EXPECT_EQ(result.checked, static_cast<int>(store.PackagedPaths().size()));
    EXPECT_TRUE(result.problems.empty()) << Joined(result.problems);
    EXPECT_TRUE(capture.Messages().empty()) << capture.Messages().front().text;
    EXPECT_TRUE(runtime.ActiveScene().AllObjects().empty()) << "checking builds nothing in the game's scene";
    EXPECT_EQ(runtime.Global<test::HookCounts>().awakes, 0) << "checked scenes run no hooks";
  }
}

TEST(AssetCheck, NamesEveryBrokenFile) {
  test::TempFolder dir;
  const std::filesystem::path root = dir.Path() / "assets";
  test::WriteFile(root / "Prefabs/Good.json", R"({"kind": "prefab", "root": {"name": "Good"}})");
  // No test classes are registered in this runtime and "Nope" names none, so the component cannot
  // be built.
  test::WriteFile(root / "Prefabs/Bad.json",
                  R"({"kind": "prefab", "root": {"name": "Bad", "components": [{"class": "Nope"}]}})");
  test::WriteFile(root / "Scenes/Hall.json",
                  R"({"kind": "scene", "objects": [{"instance": "Prefabs/Gone"}]})");
  test::WriteFile(root / "Scenes/build.json", R"({"scenes": ["Hall", "Attic"]})");
  Runtime runtime("check");
  AssetStore store(runtime, root);
  SceneManager scenes(runtime, store);
  AssetCheckResult result = CheckAllAssets(store, &scenes);
  // The three are Good, Bad and Hall; build.json is not counted as an asset. The three problems
  // are a different set: Bad, Hall and the build list's missing Attic.
  EXPECT_EQ(result.checked, 3);
  ASSERT_EQ(result.problems.size(), 3u) << Joined(result.problems);
  EXPECT_NE(result.problems[0].find("assets/Prefabs/Bad.json: object 'Bad', component Nope"),
            std::string::npos);
  EXPECT_NE(
      result.problems[1].find("assets/Scenes/Hall.json: object '(instance)': instance of 'Prefabs/Gone'"),
      std::string::npos)
      << result.problems[1];
  EXPECT_EQ(result.problems[2], "the build list names \"Attic\" but there is no Scenes/Attic.json");
}

}  // namespace
}  // namespace sh
