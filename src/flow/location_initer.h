#pragma once
// The bootstrap of a mission location (the haunted house). On every peer it wires the scene's
// services through the scene's Injector and reports ready; the host then drives a staged start:
// once every player of the room has reported (and 2 s more), every peer spawns its own player;
// once every peer reported its player, every peer sets up the ghost; once every ghost is set up,
// every peer lays out the four starting tools with the view ids 15 and up, which lose their
// temporary rigid bodies 1 s of real time later.
//
// Ready reports count distinct peers among the room's players now, so a peer that leaves neither
// stalls a stage nor lets a stale report count, and each stage's list is emptied before the call
// that opens it. A report is kept from the moment the scene exists, before this bootstrap starts;
// a peer whose scene starts before the host has its scene waits to report until the host's
// "IsInGame" property says the host's bootstrap runs, so its report never meets a scene without
// this object.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/injector.h"
#include "platform/netview/net_behaviour.h"

class GameDataCollector;
class Ghost;
class LightManager;
class RoomManager;
class SaveManager;
class SystemInteractive;
class WindowsManager;

class LocationIniter : public sh::NetBehaviour {
  SH_CLASS(LocationIniter, sh::NetBehaviour)

  static constexpr std::array<std::string_view, 4> kStartingTools{"Note", "Def_Cross", "EMFReader", "Sedative"};
  static constexpr std::string_view kToolsFolder = "ToolItemsSkins";
  static constexpr std::int32_t kFirstToolViewId = 15;
  // The networked spawn's path is this folder and the player template's name.
  static constexpr std::string_view kPlayerFolder = "Prefabs/";

  LocationIniter();
  ~LocationIniter() override;

  Injection::Injector injector;

  // Authored.
  sh::Ref<sh::GameObject> camera;  // shows the scene until the local player exists
  sh::Ref<GameDataCollector> gameDataCollector;
  sh::Ref<SystemInteractive> systemInteractive;
  sh::Ref<RoomManager> roomManager;
  sh::Ref<LightManager> lightManager;
  sh::Ref<WindowsManager> windowsManager;
  sh::Ref<Ghost> ghost;
  sh::Ref<sh::GameObject> playerPrefab;
  std::vector<sh::Ref<sh::Transform>> playerPositions;
  std::vector<sh::Ref<sh::Transform>> toolsPositions;

  std::vector<const sh::GameObject*> toolItems;  // the starting-tool templates, in folder order
  std::vector<sh::Ref<sh::GameObject>> spawnedToolItems;
  std::vector<std::int32_t> playersNames;  // this stage's ready reports: each sender's actor, once
  std::unique_ptr<SaveManager> saveManager;

  // Sends this peer's ready report to the host.
  void ReadyForNextInit();
  void ClearList();

  // Remote calls.
  void ReadyRequestToMaster(const sh::CallInfo& call);
  void DoSpawnPlayers();
  void GhostInit();
  void LoadToolItems();
  void DestroyToolItemRigidBody();

  // The local player's place among the room's players in actor order: the index of its spawn
  // point. Actor numbers grow as members leave and join; places stay 0 to count - 1.
  int SpawnIndex() const;
  // Every player in the room now has reported in this stage.
  bool EveryoneReported() const;

 protected:
  void Start() override;

 private:
  void Wire();
  void ChooseToolTemplates();
  bool HostIsInMission() const;
  std::vector<std::int32_t> RoomActors() const;
  sh::Routine IStagedStart();
  sh::Routine IReportOnceHostIsHere();

  std::uint64_t ghostReadyListener_ = 0;
};
