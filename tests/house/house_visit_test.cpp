// The walk through the house that `make play` opens: the visitor stands in the truck, walks with
// the keys, and F uses what the crosshair is on, through the same path a player's use takes (the
// object's InformToAct, the SystemInteractive's remote call, every peer's Action).

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "app/house_visit.h"
#include "core/game_classes.h"
#include "location/door.h"
#include "location/light_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/input/input_script.h"
#include "platform/render/render_system.h"

namespace {

class Visit : public ::testing::Test {
 protected:
  Visit() {
    RegisterGameClasses(runtime.Classes());
    assets = std::make_unique<sh::AssetStore>(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
    RegisterGameLoaders(*assets);
    scenes = std::make_unique<sh::SceneManager>(runtime, *assets);
    opened = sh::app::OpenHouse(runtime, *scenes, services, error);
  }
  ~Visit() override {
    scenes.reset();
    assets.reset();
  }
  // Stands the visitor at a house point (house coordinates), turned to `yaw`, the head tilted by
  // `pitch` (degrees, down positive).
  void StandAt(glm::vec3 at, float yaw, float pitch) {
    sh::Transform& house = runtime.ActiveScene().Find("House")->GetTransform();
    sh::app::PlaceVisitor(*visitor, house.TransformPoint(at), yaw, pitch);
  }
  sh::GameObject* Find(const char* path) { return runtime.ActiveScene().Find(path); }

  sh::Runtime runtime{"visit"};
  std::unique_ptr<sh::AssetStore> assets;
  std::unique_ptr<sh::SceneManager> scenes;
  sh::app::HouseServices services;
  std::string error;
  bool opened = false;
  sh::GameObject* visitor = nullptr;
};

TEST_F(Visit, StartsInTheOpenTruckWithTheLightsOff) {
  ASSERT_TRUE(opened) << error;
  visitor = &sh::app::SpawnVisitor(runtime, services);
  const glm::vec3 spawn = Find("Player Spawns/Spawn 1")->GetTransform().Position();
  EXPECT_LT(glm::distance(visitor->GetTransform().Position(), spawn), 0.05f);
  runtime.Frame(1.f / 60.f);
  EXPECT_EQ(Find("Waiting Camera"), nullptr) << "the waiting camera gives way to the visitor's";
  const LightManager* lights = runtime.ActiveScene().FindObjectOfType<LightManager>();
  ASSERT_NE(lights, nullptr);
  EXPECT_FALSE(lights->currentLightStatus()) << "a mission starts in the dark";
  EXPECT_EQ(sh::RenderSystem::Of(runtime).Lightmaps().front().light, lights->lightmapDataOff.front().light);
  // W walks it out of the truck toward the house.
  sh::InputScript script(runtime);
  script.HoldKey(sh::Key::W, 90);
  runtime.Run(92, 1.f / 60.f);
  EXPECT_GT(visitor->GetTransform().Position().z, spawn.z + 2.5f) << "down the truck's steps and onto the drive";
}

TEST_F(Visit, FOpensTheDoorInSightAndWorksTheSwitch) {
  ASSERT_TRUE(opened) << error;
  visitor = &sh::app::SpawnVisitor(runtime, services);
  sh::InputScript script(runtime);
  // In the hall, facing the living room's door from 0.6 m.
  StandAt({5.65f, 0.02f, 2.5f}, 270.f, 5.f);
  Door* door = Find("House/Doors/Living Room Door/Hinge")->GetComponent<Door>();
  ASSERT_NE(door, nullptr);
  script.PressKey(sh::Key::F);
  runtime.Run(80, 1.f / 60.f);
  EXPECT_TRUE(door->isOpened);
  EXPECT_NEAR(sh::math::Angle(door->GetTransform().LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f)), 90.f, 0.5f)
      << "it swung open";
  // By the front door, looking down at the hall's switch: the whole house lights up.
  StandAt({8.2f, 0.02f, 0.9f}, 180.f, 28.f);
  script.PressKey(sh::Key::F);
  runtime.Run(4, 1.f / 60.f);
  const LightManager* lights = runtime.ActiveScene().FindObjectOfType<LightManager>();
  EXPECT_TRUE(lights->currentLightStatus());
  EXPECT_EQ(sh::RenderSystem::Of(runtime).Lightmaps().front().light, lights->lightmapDataOn.front().light);
  EXPECT_TRUE(lights->emissionMaterial->IsKeywordEnabled("_EMISSION")) << "the bulbs glow";
  EXPECT_TRUE(Find("House/Switches/Kitchen Switch/On")->ActiveSelf()) << "every switch shows it";
  // Looking at the wall beside it, F does nothing.
  StandAt({8.2f, 0.02f, 0.9f}, 90.f, 0.f);
  script.PressKey(sh::Key::F);
  runtime.Run(4, 1.f / 60.f);
  EXPECT_TRUE(lights->currentLightStatus());
}

}  // namespace
