// Until the house carries its mission bootstrap, the mission scene opens as the walk-through; a
// mission scene with its bootstrap, and every other scene, is left alone.

#include <gtest/gtest.h>

#include "app/mission_stand_in.h"
#include "core/game_classes.h"
#include "core/scene_loader.h"
#include "flow/game_device.h"
#include "flow/location_initer.h"
#include "flow/mission_scene.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace {

class StandIn : public ::testing::Test {
 protected:
  StandIn() {
    RegisterGameClasses(runtime.Classes());
    GameDeviceOptions options;
    options.assets = std::filesystem::path(SH_SOURCE_DIR) / "assets";
    device = std::make_unique<GameDevice>(runtime, std::move(options));
  }
  ~StandIn() override {
    standIn.reset();
    device.reset();
  }
  void Open() { standIn = std::make_unique<sh::app::MissionStandIn>(runtime, device->Scenes()); }
  bool Load(std::string_view scene) {
    const bool loaded = SceneLoader::LoadScene(runtime, scene);
    runtime.Frame(1.f / 60.f);
    return loaded && runtime.ActiveScene().Name() == scene;
  }
  sh::GameObject* Find(const char* path) { return runtime.ActiveScene().Find(path); }

  sh::Runtime runtime{"stand-in"};
  sh::Runtime::Scope scope{runtime};
  std::unique_ptr<GameDevice> device;
  std::unique_ptr<sh::app::MissionStandIn> standIn;
};

TEST_F(StandIn, TheMissionWithoutItsBootstrapIsWalkedFromTheFirstSpawn) {
  Open();
  ASSERT_TRUE(Load(kMissionScene));
  sh::GameObject* visitor = standIn->Visitor();
  ASSERT_NE(visitor, nullptr);
  EXPECT_EQ(Find("Visitor"), visitor);
  EXPECT_LT(glm::distance(visitor->GetTransform().Position(), Find("Player Spawns/Spawn 1")->GetTransform().Position()),
            0.05f);
  EXPECT_EQ(Find("Waiting Camera"), nullptr);
  // Leaving the mission leaves the walk-through behind.
  ASSERT_TRUE(Load("CharacterMenu"));
  EXPECT_EQ(standIn->Visitor(), nullptr);
  EXPECT_EQ(Find("Visitor"), nullptr);
  ASSERT_TRUE(Load(kMissionScene));
  EXPECT_NE(standIn->Visitor(), nullptr) << "every visit to the mission";
}

TEST_F(StandIn, AMissionWithItsBootstrapIsLeftToIt) {
  // The scene gets its bootstrap (asleep: nothing of it runs here) as it loads, before the stand-in
  // looks.
  device->Scenes().sceneLoaded.Add([](sh::Scene& scene) {
    if (scene.Name() != kMissionScene) return;
    sh::GameObject& initer = scene.CreateGameObject("Location Initer");
    initer.SetActive(false);
    initer.AddComponent<LocationIniter>();
  });
  Open();
  ASSERT_TRUE(SceneLoader::LoadScene(runtime, kMissionScene));
  EXPECT_EQ(standIn->Visitor(), nullptr);
  EXPECT_EQ(Find("Visitor"), nullptr);
  EXPECT_NE(Find("Waiting Camera"), nullptr);
}

}  // namespace
