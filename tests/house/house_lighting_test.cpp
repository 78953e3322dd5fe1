// The house's light: both baked sets fit the scene, its lamps are baked and its truck's places lie
// inside the lit truck. (Apart from house_test.cpp: the render and physics modules each have a
// struct named sh::Bounds, so their headers do not meet in one file.)

#include <algorithm>
#include <string>
#include <vector>

#include "house_fixture.h"
#include "location/light_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"

namespace {

TEST_F(ShippedHouse, BothLightingSetsFitTheScene) {
  sh::Scene& scene = H().Scene();
  const auto managers = scene.FindObjectsOfType<LightManager>();
  ASSERT_EQ(managers.size(), 1u);

  // Both sets fit the scene: a lightmap for every index the renderers use, a probe for every
  // position of the scene's probe groups, and the two sets differ.
  const LightManager& lights = *managers.front();
  ASSERT_TRUE(lights.customLightmapOn && lights.customLightmapOff && lights.emissionMaterial);
  int lightmaps = 0, lightmapped = 0;
  for (const sh::MeshRenderer* r : scene.FindObjectsOfType<sh::MeshRenderer>(true)) {
    lightmaps = std::max(lightmaps, r->lightmapIndex + 1);
    lightmapped += r->lightmapIndex >= 0 ? 1 : 0;
  }
  EXPECT_GT(lightmapped, 300) << "walls, floors, ceilings, facades, the yard";
  std::size_t probes = 0;
  for (const sh::LightProbeGroup* g : scene.FindObjectsOfType<sh::LightProbeGroup>()) probes += g->positions.size();
  for (const CustomLightmapData* set : {lights.customLightmapOn.Get(), lights.customLightmapOff.Get()}) {
    std::vector<std::string> problems;
    EXPECT_EQ(set->BuildLightmaps(&problems).size(), static_cast<std::size_t>(lightmaps));
    EXPECT_EQ(set->BuildProbes(&problems).size(), probes);
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (const auto& texture : set->lightmapLight) EXPECT_TRUE(texture) << "every lightmap texture loads";
  }
  EXPECT_NE(lights.customLightmapOn->BuildProbes()[0].coefficients[0], lights.customLightmapOff->BuildProbes()[0].coefficients[0]);

  // House lamps are baked (the lightmaps carry them) and belong to the lights-on set alone.
  int lamps = 0;
  for (const sh::Light* l : scene.FindObjectsOfType<sh::Light>())
    if (l->GetGameObject().CompareTag("HouseLamp")) {
      ++lamps;
      EXPECT_EQ(l->mode, sh::LightMode::Baked) << l->Name();
    }
  EXPECT_GE(lamps, 16);
}

TEST_F(ShippedHouse, PlayersToolsAndTheStoreHaveTheirPlacesInTheTruck) {
  sh::Scene& scene = H().Scene();
  const sh::GameObject* floor = scene.Find("Truck/Inside/Inner Floor");
  ASSERT_NE(floor, nullptr);
  const sh::Bounds cargo = floor->GetComponent<sh::MeshRenderer>()->WorldBounds();
  const float floorY = cargo.max.y;
  auto inTruck = [&](const glm::vec3& p) {
    return p.x > cargo.min.x && p.x < cargo.max.x && p.z > cargo.min.z && p.z < cargo.max.z && p.y >= floorY && p.y < floorY + 0.5f;
  };
  const sh::GameObject* spawns = scene.Find("Player Spawns");
  ASSERT_NE(spawns, nullptr);
  ASSERT_EQ(spawns->GetTransform().ChildCount(), 5) << "indexed by actor number, 1 to 4 (0 spare)";
  for (const sh::Transform* s : spawns->GetTransform().Children()) EXPECT_TRUE(inTruck(s->Position())) << s->GetGameObject().Name();
  const sh::GameObject* tools = scene.Find("Tool Places");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetTransform().ChildCount(), 4);
  for (const sh::Transform* t : tools->GetTransform().Children()) {
    EXPECT_TRUE(inTruck(t->Position() - glm::vec3(0.f, 0.3f, 0.f))) << t->GetGameObject().Name();
  }
  // The store's fixed spawn point lies at the truck's rear, just over its floor.
  const glm::vec3 store(-92.52f, 2.43f, 2.0f);
  EXPECT_TRUE(inTruck(store));
  EXPECT_LT(cargo.max.z - store.z, 0.5f) << "at the rear doors";
  EXPECT_NE(scene.Find("Truck/Truck Door"), nullptr);
  EXPECT_NE(scene.Find("Truck/Truck Door Mirrored"), nullptr);
  for (const char* place : {"Truck/Truck Door Panel", "Truck/Config Monitor", "Truck/Store Monitor", "Waiting Camera", "Later/Ghost"})
    EXPECT_NE(scene.Find(place), nullptr) << place;
}

}  // namespace
