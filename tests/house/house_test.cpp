// The shipped Shadow Hill House, loaded once as the game loads it: its rooms, ids, points, hiding
// places, hidden rooms, lights and switches, the truck's places, the lighting sets, and a navigation
// mesh that reaches every room's points.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "house_fixture.h"
#include "core/windows_manager.h"
#include "ending/ad_manager.h"
#include "ending/config_monitor.h"
#include "ending/leave_game.h"
#include "ending/store_item.h"
#include "ending/store_monitor.h"
#include "ghost/exorcism_perform.h"
#include "flow/location_initer.h"
#include "ghost/ghost.h"
#include "location/door.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "mission/game_data_collector.h"
#include "location/throwable_item.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation.h"
#include "platform/netview/net_view.h"
#include "platform/render/light.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"

namespace {

// Each service must exist exactly once, because later tests take the one that FindObjectOfType
// returns and compare references with it. The bake counts as good only if it reports ok and has
// more than 50 polygons, so a mesh that baked without error but covers next to nothing still
// fails.
TEST_F(ShippedHouse, LoadsWithItsServicesAndItsNavigationMesh) {
  sh::Scene& scene = H().Scene();
  EXPECT_EQ(scene.Name(), "Shadow Hill House");
  EXPECT_EQ(scene.FindObjectsOfType<SystemInteractive>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<RoomManager>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<LightManager>().size(), 1u);
  const sh::NavBakeReport& bake = sh::Navigation::Of(H().runtime).LastBake();
  EXPECT_TRUE(bake.ok) << bake.error;
  EXPECT_GT(bake.polygons, 50);
}

// Rooms, interactables and views are three separate id spaces, each with its own container: a room
// and a view may share a number, two rooms may not. Room and interactable ids must also be above
// zero.
TEST_F(ShippedHouse, RoomIdsInteractableIdsAndViewIdsAreUnique) {
  std::set<int> rooms;
  for (const Room* r : H().Rooms()) {
    EXPECT_GT(r->id(), 0) << r->Name();
    EXPECT_TRUE(rooms.insert(r->id()).second) << "room id " << r->id() << " twice (" << r->Name() << ")";
  }
  // A map and not a set, so that a clash can name both objects: emplace leaves the first entry in
  // place and returns an iterator to it, and its name goes into the message beside the newcomer's.
  std::map<int, std::string> interactables;
  for (const InteractableObject* o : H().Scene().FindObjectsOfType<InteractableObject>(true)) {
    EXPECT_GT(o->id(), 0) << o->Name();
    const auto [it, fresh] = interactables.emplace(o->id(), o->Name());
    EXPECT_TRUE(fresh) << "interactable id " << o->id() << " on '" << o->Name() << "' and '" << it->second << "'";
  }
  // The loop above would pass on an empty list, so this floor makes sure there were objects to
  // compare. More may be added without touching it.
  EXPECT_GE(interactables.size(), 60u);
  std::set<int> views;
  for (const sh::NetView* v : H().Scene().FindObjectsOfType<sh::NetView>(true)) {
    EXPECT_TRUE(v->IsSceneView()) << v->Name() << " " << v->ViewId();
    // The reserved range takes in 15 and leaves out 40: ids 14 and 40 pass, 15 and 39 fail.
    EXPECT_FALSE(v->ViewId() >= 15 && v->ViewId() < 40) << "15 up are the starting tools' (" << v->Name() << ")";
    EXPECT_TRUE(views.insert(v->ViewId()).second) << "view id " << v->ViewId() << " twice (" << v->Name() << ")";
  }
  // Every switch and every throwable has its own view for its remote calls.
  for (const LightSwitcher* s : H().Scene().FindObjectsOfType<LightSwitcher>(true)) EXPECT_TRUE(s->GetComponent<sh::NetView>()) << s->Name();
  for (const ThrowableItem* t : H().Scene().FindObjectsOfType<ThrowableItem>(true)) EXPECT_TRUE(t->GetComponent<sh::NetView>()) << t->Name();
}

TEST_F(ShippedHouse, HasTheRoomsOfAFamilyHouse) {
  struct Expected {
    const char* name;
    int floor;
    bool ghost;
  };
  // Floors count from 0 at ground level, with the cellar at -1 and the upper floor at 1. The Hall,
  // the Landing and the Staircase take no ghost, which leaves 10 of these 13 rooms, the number the
  // spawn room test expects. Hidden rooms are not listed here.
  const Expected expected[] = {
      {"Hall", 0, false},        {"Living Room", 0, true},    {"Kitchen", 0, true},         {"Dining Room", 0, true},
      {"Study", 0, true},        {"Cellar", -1, true},        {"Landing", 1, false},        {"Bathroom", 1, true},
      {"Master Bedroom", 1, true}, {"Guest Bedroom", 1, true}, {"Child's Bedroom", 1, true}, {"Nursery", 1, true},
      {"Staircase", 0, false},
  };
  for (const Expected& e : expected) {
    const Room* room = H().RoomNamed(e.name);
    // A missing room ends the test at once, because the next two checks read through the pointer.
    ASSERT_NE(room, nullptr) << e.name;
    EXPECT_EQ(room->floorLevel, e.floor) << e.name;
    EXPECT_EQ(room->allowGhostSpawn, e.ghost) << e.name;
  }
}

TEST_F(ShippedHouse, EveryGhostSpawnRoomHasItsPointsAndThingsToThrow) {
  int spawnRooms = 0;
  for (const Room* room : H().Rooms()) {
    if (!room->allowGhostSpawn) continue;
    ++spawnRooms;
    EXPECT_GE(room->navigationPoints.size(), 2u) << room->Name();
    EXPECT_GE(room->externalNavigationPoints.size(), 1u) << room->Name();
    EXPECT_GE(room->ThrowableItems().size(), 1u) << room->Name();
    for (const auto& p : room->navigationPoints) EXPECT_TRUE(p) << room->Name();
    for (const auto& p : room->externalNavigationPoints) EXPECT_TRUE(p) << room->Name();
    // What the ghost throws from a room lies in that room.
    for (const auto& t : room->ThrowableItems()) {
      ASSERT_TRUE(t) << room->Name();
      // The tested point is 2 cm above the item's origin, so that an origin level with the bottom
      // of the room's volume is not decided by the boundary itself. The first room that holds the
      // point has to be this one, so an item in an overlap with an earlier room fails too.
      EXPECT_EQ(H().FirstRoomHolding(t->GetTransform().Position() + glm::vec3(0.f, 0.02f, 0.f)), room) << t->Name();
    }
  }
  // An exact count, tied to the table of rooms in the test above: opening one more room to the
  // ghost, or closing one, means changing both.
  EXPECT_EQ(spawnRooms, 10);
  // A hidden room has things of its own for the ghost to throw while it is exorcised there.
  for (const Room* room : H().Rooms()) {
    // The loop above passes hidden rooms by, since they do not allow a ghost to start in them, so
    // their items are checked here, with a minimum of two instead of one.
    if (!room->isSecretRoom) continue;
    EXPECT_GE(room->ThrowableItems().size(), 2u) << room->Name();
    for (const auto& t : room->ThrowableItems()) {
      ASSERT_TRUE(t) << room->Name();
      EXPECT_EQ(H().FirstRoomHolding(t->GetTransform().Position() + glm::vec3(0.f, 0.02f, 0.f)), room) << t->Name();
    }
  }
}

TEST_F(ShippedHouse, EveryRoomsVolumeHoldsItsOwnPoints) {
  for (Room* room : H().Rooms()) {
    // This holds for every room, including those where no ghost starts. The navigation mesh test
    // relies on it, as it begins its paths at the Hall's first point.
    EXPECT_FALSE(room->navigationPoints.empty()) << room->Name();
    for (const auto& p : room->navigationPoints) {
      const glm::vec3 at = p->Position();
      EXPECT_TRUE(room->Contains(at)) << room->Name() << ": " << p->Name();
      // The room queries answer with the first room that holds a point: it must be this one.
      EXPECT_EQ(H().FirstRoomHolding(at), room) << room->Name() << ": " << p->Name();
    }
    // Patrol points lie in the house, beyond the room.
    for (const auto& p : room->externalNavigationPoints) {
      const Room* holder = H().FirstRoomHolding(p->Position());
      // Two checks are needed: a point outside every room gives null, which differs from this room
      // and would pass the second check alone.
      EXPECT_NE(holder, nullptr) << room->Name() << ": " << p->Name();
      EXPECT_NE(holder, room) << room->Name() << ": " << p->Name();
    }
  }
}

// All paths start from one point in the Hall, so a part of the mesh that is cut off from it fails
// even where the points themselves lie on the mesh.
TEST_F(ShippedHouse, TheNavigationMeshReachesEveryRoomsPoints) {
  const sh::Navigation& nav = sh::Navigation::Of(H().runtime);
  const Room* hall = H().RoomNamed("Hall");
  ASSERT_NE(hall, nullptr);
  // SamplePosition gives the nearest place on the mesh within 0.5 m, or nothing. Without a start
  // no path can be asked for, so the test stops here in that case.
  const auto start = nav.SamplePosition(hall->navigationPoints.front()->Position(), 0.5f);
  ASSERT_TRUE(start);
  for (const Room* room : H().Rooms()) {
    // This is a copy, so the patrol points can be appended without changing the room's own list.
    std::vector<sh::Ref<sh::Transform>> points = room->navigationPoints;
    points.insert(points.end(), room->externalNavigationPoints.begin(), room->externalNavigationPoints.end());
    for (const auto& p : points) {
      const auto on = nav.SamplePosition(p->Position(), 0.5f);
      if (!on) {
        // The failure is recorded and the loop goes on, so one run lists every bad point. The
        // continue also keeps the empty result from being read below.
        ADD_FAILURE() << room->Name() << ": " << p->Name() << " is off the navigation mesh";
        continue;
      }
      // Only x and z are compared, so a point may stand somewhat above or below the mesh surface.
      // Sideways the limit is tighter than the search: a point 0.4 m from the mesh's edge is found
      // within 0.5 m, yet fails here.
      EXPECT_LT(glm::distance(glm::vec2(on->x, on->z), glm::vec2(p->Position().x, p->Position().z)), 0.3f)
          << room->Name() << ": " << p->Name() << " stands where the ghost cannot";
      const std::vector<glm::vec3> path = nav.FindPath(*start, *on);
      if (path.empty()) {
        ADD_FAILURE() << room->Name() << ": " << p->Name() << ": no path at all";
        continue;
      }
      // A path with points in it does not prove arrival, so its last point is compared with the
      // goal. A route that ends 2 m short at a blocked doorway fails. The goal is the sampled
      // place and not the authored point, which may lie a little off the mesh.
      EXPECT_LT(glm::distance(path.back(), *on), 0.05f) << room->Name() << ": " << p->Name() << " cannot be reached from the hall";
    }
  }
}

TEST_F(ShippedHouse, OneOfItsHiddenRoomsIsInUseBehindItsHiddenDoor) {
  std::vector<Room*> candidates;
  for (Room* r : H().Rooms())
    if (r->isSecretRoom) candidates.push_back(r);
  ASSERT_GE(candidates.size(), 2u);
  ASSERT_LE(candidates.size(), 3u);
  int active = 0;
  for (Room* r : candidates) {
    ASSERT_TRUE(r->secretDoor) << r->Name();
    EXPECT_TRUE(r->secretDoor->isSecretDoor) << r->Name();
    EXPECT_FALSE(r->secretDoor->isActive) << r->Name() << ": hidden doors wait for the ghost";
    // This is asked for the unused hidden rooms as well. Their room objects are switched off, so a
    // door must not be a child of its room, or it would vanish from the wall along with it.
    EXPECT_TRUE(r->secretDoor->GetGameObject().ActiveInHierarchy()) << "the door stays in the wall";
    EXPECT_FALSE(r->allowGhostSpawn) << r->Name();
    active += r->GetGameObject().ActiveInHierarchy() ? 1 : 0;
  }
  // Either none or two in use would be wrong, whichever candidate was picked, so the test does not
  // depend on the choice.
  EXPECT_EQ(active, 1);
  const RoomManager* manager = H().Scene().FindObjectOfType<RoomManager>();
  ASSERT_TRUE(manager && manager->activeSecretRoom);
  EXPECT_TRUE(manager->activeSecretRoom->GetGameObject().ActiveInHierarchy());
}

TEST_F(ShippedHouse, HidingPlacesCloseWithDoorsAndLieInRooms) {
  const auto havens = H().Scene().FindObjectsOfType<Haven>(true);
  EXPECT_GE(havens.size(), 6u) << "wardrobes and closets";
  for (const Haven* h : havens) {
    EXPECT_FALSE(h->doors.empty()) << h->Name();
    for (const auto& d : h->doors) EXPECT_TRUE(d && !d->isSecretDoor) << h->Name();
    // The centre of the bounds is an offset from the hiding place's position. The resulting point
    // must lie both in the hiding place's own volume and in some room.
    const glm::vec3 inside = h->GetTransform().Position() + h->bounds.center;
    EXPECT_TRUE(h->Contains(inside)) << h->Name();
    EXPECT_NE(H().FirstRoomHolding(inside), nullptr) << h->Name() << " is in the house";
    EXPECT_GE(h->bounds.size.x, 0.62f) << h->Name() << ": room for a player";
    EXPECT_GE(h->bounds.size.z, 0.62f) << h->Name() << ": room for a player";
  }
}

TEST_F(ShippedHouse, EveryRoomWithLampsHasALightSwitch) {
  const auto switches = H().Scene().FindObjectsOfType<LightSwitcher>(true);
  for (const Room* room : H().Rooms()) {
    // Lamps and switches are matched to rooms by where they are, not by their parents in the
    // scene. A switch therefore has to sit on its room's side of the wall, inside the volume, to
    // count. A room without lamps needs no switch.
    bool lamp = false, lever = false;
    for (const sh::Light* l : H().Scene().FindObjectsOfType<sh::Light>(true))
      lamp |= l->GetGameObject().CompareTag("HouseLamp") && H().FirstRoomHolding(l->GetTransform().Position()) == room;
    for (const LightSwitcher* s : switches) lever |= H().FirstRoomHolding(s->GetTransform().Position()) == room;
    if (lamp) {
      EXPECT_TRUE(lever) << room->Name() << " has lamps and no switch";
    }
  }
  EXPECT_GE(switches.size(), 13u);
}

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
    // The highest index decides how many lightmaps a set must supply: indices 0, 3 and -1 give 4
    // lightmaps and 2 lightmapped renderers. A negative index means no lightmap and adds to
    // neither.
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
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (const auto& texture : set->lightmapLight) EXPECT_TRUE(texture) << "every lightmap texture loads";
  }
  // One coefficient of the first probe is enough to catch the same data assigned to both sets. It
  // reads index 0, so the scene needs at least one probe.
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
  const float floorY = cargo.Max().y;
  // A place counts as in the truck when it is strictly within the floor's outline and from 0 to
  // just under 0.5 m above its top: 0.1 m passes, 0.6 m does not.
  auto inTruck = [&](const glm::vec3& p) {
    return p.x > cargo.Min().x && p.x < cargo.Max().x && p.z > cargo.Min().z && p.z < cargo.Max().z && p.y >= floorY && p.y < floorY + 0.5f;
  };
  const sh::GameObject* spawns = scene.Find("Player Spawns");
  ASSERT_NE(spawns, nullptr);
  ASSERT_EQ(spawns->GetTransform().ChildCount(), 4) << "one for each player of a team of four";
  for (const sh::Transform* s : spawns->GetTransform().Children()) EXPECT_TRUE(inTruck(s->Position())) << s->GetGameObject().Name();
  const sh::GameObject* tools = scene.Find("Tool Places");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetTransform().ChildCount(), 4);
  for (const sh::Transform* t : tools->GetTransform().Children()) {
    // Tool places are lowered by 0.3 m before the same test, so they may lie from 0.3 m to just
    // under 0.8 m above the floor.
    EXPECT_TRUE(inTruck(t->Position() - glm::vec3(0.f, 0.3f, 0.f))) << t->GetGameObject().Name();
  }
  // The store's fixed spawn point lies at the truck's rear, just over its floor.
  const glm::vec3 store(-92.52f, 2.43f, 2.0f);
  // With fixed coordinates this ties the truck to its place: the floor's top must be above 1.93
  // and no higher than 2.43. Together with the next check, its rear edge must lie between z 2.0
  // and 2.5.
  EXPECT_TRUE(inTruck(store));
  EXPECT_LT(cargo.Max().z - store.z, 0.5f) << "at the rear doors";
  EXPECT_NE(scene.Find("Truck/Truck Door"), nullptr);
  EXPECT_NE(scene.Find("Truck/Truck Door Mirrored"), nullptr);
  for (const char* place : {"Truck/Truck Door Panel", "Truck/Config Monitor", "Truck/Store Monitor", "Waiting Camera"})
    EXPECT_NE(scene.Find(place), nullptr) << place;
}

// The truck's panel turns the truck's own doors, puts up its barrier and starts its motor; each
// monitor has its view; the store sells the shipped items, each once; the exorcism's performance
// and the advertisements are there once.
TEST_F(ShippedHouse, TheTruckCarriesItsPanelItsMonitorsAndTheStoresStock) {
  sh::Scene& scene = H().Scene();
  const std::vector<LeaveGame*> panels = scene.FindObjectsOfType<LeaveGame>(true);
  ASSERT_EQ(panels.size(), 1u);
  const LeaveGame& panel = *panels.front();
  EXPECT_EQ(&panel.GetGameObject(), scene.Find("Truck/Truck Door Panel"));
  EXPECT_EQ(panel.truckDoor.Get(), scene.Find("Truck/Truck Door"));
  EXPECT_EQ(panel.truckDoorMirrored.Get(), scene.Find("Truck/Truck Door Mirrored"));
  const sh::Transform* barrier = scene.Find("Truck")->GetTransform().Find("Enter Block");
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(panel.enterBlockCollider.Get(), &barrier->GetGameObject());
  // ActiveSelf reads the barrier's own state, so a parent that is switched off cannot make this
  // pass.
  EXPECT_FALSE(barrier->GetGameObject().ActiveSelf()) << "the barrier waits for the drive away";
  const sh::GameObject* engine = scene.Find("Truck/Truck Engine");
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(panel.truckAudioSource);
  // The motor's source must be the one on the engine object. The panel needs another for its own
  // sounds, and wiring that one in here would fail.
  EXPECT_EQ(panel.truckAudioSource.Get(), engine->GetComponent<sh::AudioSource>());
  EXPECT_TRUE(panel.truckAudioSource->clip && panel.truckAudioSource->loop) << "the motor runs on";
  EXPECT_TRUE(panel.GetComponent<sh::AudioSource>()) << "the panel's own sounds";

  const std::pair<const sh::NetBehaviour*, const char*> monitors[] = {
      {scene.FindObjectOfType<ConfigMonitor>(), "Truck/Config Monitor"}, {scene.FindObjectOfType<StoreMonitor>(), "Truck/Store Monitor"}};
  for (const auto& [monitor, path] : monitors) {
    ASSERT_NE(monitor, nullptr) << path;
    EXPECT_EQ(&monitor->GetGameObject(), scene.Find(path));
    const sh::NetView* view = monitor->GetComponent<sh::NetView>();
    ASSERT_NE(view, nullptr) << path;
    // This keeps the monitors clear of the range from 15 that the id test reserves for the
    // starting tools.
    EXPECT_LT(view->ViewId(), 15) << path << ": a view of the scene's services";
  }
  EXPECT_EQ(scene.FindObjectsOfType<ConfigMonitor>(true).size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<StoreMonitor>(true).size(), 1u);

  const GameDataCollector* collector = scene.FindObjectOfType<GameDataCollector>();
  ASSERT_NE(collector, nullptr);
  std::set<std::string> sold;
  for (const sh::Ref<StoreItem>& item : collector->allStoreItems) {
    ASSERT_TRUE(item) << "every item of the stock loads";
    EXPECT_TRUE(sold.insert(item->name).second) << item->name << " twice";
    EXPECT_TRUE(item->itemTemplate) << item->name;
  }
  std::set<std::string> shipped;
  for (const StoreItem* item : H().assets->LoadAll<StoreItem>(StoreItem::folder)) shipped.insert(item->name);
  // Comparing whole sets works both ways: a shipped item left out of the collector's list fails,
  // and so does a listed one that is not in the folder. A new item also changes the count below.
  EXPECT_EQ(sold, shipped) << "the store sells every shipped item";
  EXPECT_EQ(sold.size(), 10u);

  EXPECT_EQ(scene.FindObjectsOfType<ExorcismPerform>(true).size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<AdManager>(true).size(), 1u);
}

// The mission's bootstrap names the house's own services, its four spawn points and four tool
// places in order, and the ghost; the views it and the collector use are theirs.
TEST_F(ShippedHouse, TheMissionBootstrapNamesTheHousesServicesAndPlaces) {
  sh::Scene& scene = H().Scene();
  const std::vector<LocationIniter*> initers = scene.FindObjectsOfType<LocationIniter>();
  ASSERT_EQ(initers.size(), 1u);
  const LocationIniter& initer = *initers[0];
  EXPECT_EQ(initer.systemInteractive.Get(), scene.FindObjectOfType<SystemInteractive>());
  EXPECT_EQ(initer.roomManager.Get(), scene.FindObjectOfType<RoomManager>());
  EXPECT_EQ(initer.lightManager.Get(), scene.FindObjectOfType<LightManager>());
  EXPECT_EQ(initer.windowsManager.Get(), scene.FindObjectOfType<WindowsManager>());
  EXPECT_EQ(initer.gameDataCollector.Get(), scene.FindObjectOfType<GameDataCollector>());
  ASSERT_TRUE(initer.ghost);
  EXPECT_EQ(initer.ghost.Get(), scene.FindObjectOfType<Ghost>());
  EXPECT_EQ(initer.camera.Get(), scene.Find("Waiting Camera"));
  ASSERT_TRUE(initer.playerPrefab);
  EXPECT_EQ(initer.playerPrefab->Name(), "Player");
  for (const auto& [places, parent] : {std::pair{&initer.playerPositions, "Player Spawns"}, std::pair{&initer.toolsPositions, "Tool Places"}}) {
    const std::vector<sh::Transform*> authored = scene.Find(parent)->GetTransform().Children();
    ASSERT_EQ(places->size(), authored.size()) << parent;
    // Order matters, not just membership: entry i must be the parent's child i, so reordering the
    // children in the scene means reordering the list too. The sizes were checked first, which
    // keeps the index in range.
    for (std::size_t i = 0; i < authored.size(); ++i) EXPECT_EQ((*places)[i].Get(), authored[i]) << parent << " " << i;
  }
  // The ids are exact here, and all three lie below the starting tools' range. Each view must sit
  // on the same object as its owner.
  const std::pair<const sh::Component*, int> views[] = {{&initer, 2}, {initer.gameDataCollector.Get(), 4}, {initer.ghost.Get(), 5}};
  for (const auto& [owner, id] : views) {
    ASSERT_NE(owner, nullptr);
    const sh::NetView* view = owner->GetComponent<sh::NetView>();
    ASSERT_NE(view, nullptr) << owner->Name();
    EXPECT_EQ(view->ViewId(), id) << owner->Name();
    EXPECT_TRUE(view->IsKeptWithHost()) << owner->Name();
  }
}

}  // namespace
