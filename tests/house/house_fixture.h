#pragma once
// The shipped Shadow Hill House, loaded once for every case of the house's tests (it is large and
// the suite must stay quick), as the game loads it: hooks run, so the room manager has chosen its
// hidden room and the navigation mesh is baked.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"

class Room;

struct House {
  sh::Runtime runtime{"house"};
  std::unique_ptr<sh::AssetStore> assets;
  std::unique_ptr<sh::SceneManager> scenes;
  bool loaded = false;

  House();
  sh::Scene& Scene() { return runtime.ActiveScene(); }
  // Every room, the hidden ones the room manager switched off included, in scene order.
  std::vector<Room*> Rooms();
  Room* RoomNamed(const std::string& name);
  // The first room in scene order that holds the point, switched on or not.
  Room* FirstRoomHolding(const glm::vec3& p);
};

class ShippedHouse : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override { ASSERT_TRUE(H().loaded) << "the house scene loads"; }
  static House& H();
};
