/*
 * Loads the house scene once and shares it between the cases, with lookups for its rooms. The
 * cases see one another's changes to it, so they should leave it as they found it.
 */
#include "house_fixture.h"

#include "core/game_classes.h"
#include "location/room.h"
#include "platform/core/scene.h"

namespace {
House* shared = nullptr;  // the suite's one load, made in SetUpTestSuite
}

House::House() {
  // Classes and loaders are registered before the scene that needs them is loaded.
  RegisterGameClasses(runtime.Classes());
  assets = std::make_unique<sh::AssetStore>(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
  RegisterGameLoaders(*assets);
  scenes = std::make_unique<sh::SceneManager>(runtime, *assets);
  // The result is kept rather than asserted here; SetUp checks it before each case.
  loaded = scenes->LoadScene("Shadow Hill House");
}

std::vector<Room*> House::Rooms() { return Scene().FindObjectsOfType<Room>(true); }

Room* House::RoomNamed(const std::string& name) {
  for (Room* r : Rooms())
    if (r->Name() == name) return r;
  return nullptr;
}

Room* House::FirstRoomHolding(const glm::vec3& p) {
  for (Room* r : Rooms())
    if (r->Contains(p)) return r;
  return nullptr;
}

void ShippedHouse::SetUpTestSuite() {
  if (!shared) shared = new House();
}

// Left empty so the house stays loaded until the process ends.
void ShippedHouse::TearDownTestSuite() {}

House& ShippedHouse::H() { return *shared; }
