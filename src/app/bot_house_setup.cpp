#include "app/bot_house_setup.h"

#include "core/windows_manager.h"
#include "flow/location_initer.h"
#include "ghost/ghost.h"
#include "location/light_manager.h"
#include "location/networked_interactable_object.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "mission/game_data_collector.h"
#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_view.h"
#include "platform/ui/canvas.h"

namespace sh::app {

namespace {

constexpr int kBootstrapViewId = 2;

GameObject& PlaceUnder(Scene& scene, const char* path, const char* fallbackName) {
  if (GameObject* found = scene.Find(path)) return *found;
  return scene.CreateGameObject(fallbackName);
}

template <typename T>
T& Ensure(GameObject& object) {
  if (T* present = object.GetComponent<T>()) return *present;
  return object.AddComponent<T>();
}

std::vector<Ref<Transform>> ChildrenOf(Scene& scene, const char* path) {
  std::vector<Ref<Transform>> out;
  if (GameObject* root = scene.Find(path))
    for (Transform* child : root->GetTransform().Children()) out.emplace_back(child);
  return out;
}

// Until the truck's door panel works, the truck stands open, as the walk-through has it.
void OpenTruckWithoutPanel(Scene& scene) {
  const GameObject* panel = scene.Find("Truck/Truck Door Panel");
  if (panel && panel->GetComponent<NetworkedInteractableObject>()) return;
  if (GameObject* door = scene.Find("Truck/Truck Door")) door->GetTransform().SetLocalEulerAngles({0.f, 110.f, 0.f});
  if (GameObject* door = scene.Find("Truck/Truck Door Mirrored")) door->GetTransform().SetLocalEulerAngles({0.f, -110.f, 0.f});
}

}  // namespace

bool EnsureMissionBootstrap(Scene& scene) {
  OpenTruckWithoutPanel(scene);
  if (scene.FindObjectOfType<LocationIniter>()) return true;
  Runtime& runtime = scene.GetRuntime();
  Runtime::Scope scope(runtime);
  AssetStore* store = AssetStore::Of(runtime);
  RoomManager* rooms = scene.FindObjectOfType<RoomManager>();
  SystemInteractive* systems = scene.FindObjectOfType<SystemInteractive>();
  LightManager* lights = scene.FindObjectOfType<LightManager>();
  if (!store || !rooms || !systems || !lights) {
    runtime.Log().Error("The mission cannot start here: the scene lacks its rooms, systems or lighting");
    return false;
  }
  runtime.Log().Info("The house has no mission bootstrap yet; the bot places one at \"Later\"");

  GameObject& windowsObject = PlaceUnder(scene, "Later/Windows Manager", "Windows Manager");
  Canvas& canvas = Ensure<Canvas>(windowsObject);
  WindowsManager& windows = Ensure<WindowsManager>(windowsObject);
  windows.canvas = &canvas;
  GameDataCollector& collector = Ensure<GameDataCollector>(PlaceUnder(scene, "Later/Game Data Collector", "Game Data Collector"));

  GameObject* ghostObject = store->Instantiate("Prefabs/Ghost", nullptr, &scene);
  if (!ghostObject || !ghostObject->GetComponent<Ghost>()) {
    runtime.Log().Error("The mission cannot start here: Prefabs/Ghost did not load");
    return false;
  }
  if (const GameObject* place = scene.Find("Later/Ghost")) ghostObject->GetTransform().SetPosition(place->GetTransform().Position());

  GameObject& bootstrap = PlaceUnder(scene, "Later/Location Initer", "Location Initer");
  NetView& view = Ensure<NetView>(bootstrap);
  view.SetViewId(kBootstrapViewId);
  view.KeepWithHost();
  LocationIniter& initer = bootstrap.AddComponent<LocationIniter>();
  initer.camera = scene.Find("Waiting Camera");
  initer.gameDataCollector = &collector;
  initer.systemInteractive = systems;
  initer.roomManager = rooms;
  initer.lightManager = lights;
  initer.windowsManager = &windows;
  initer.ghost = ghostObject->GetComponent<Ghost>();
  initer.playerPrefab = store->Load<GameObject>("Prefabs/Player");
  initer.playerPositions = ChildrenOf(scene, "Player Spawns");
  initer.toolsPositions = ChildrenOf(scene, "Tool Places");
  return true;
}

}  // namespace sh::app
