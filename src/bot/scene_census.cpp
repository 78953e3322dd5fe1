/*
 * Keeps lists of references to a scene's objects so that readers need not search the scene
 * themselves. Update makes a full sweep for a new scene and otherwise one lookup every eighth
 * frame, and Look replaces the whole list of its kind. References can turn null between lookups,
 * so readers test each one before use.
 */
#include "bot/scene_census.h"

#include "core/windows_manager.h"
#include "ghost/ghost_sync.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"
#include "tools/tool_item.h"
#include "tools/uv_lamp.h"

namespace bot {

namespace {

// kKinds is the number of kinds and must stay last, since the full sweep loops up to it.
enum Kind { kPlayers, kTools, kPrints, kRooms, kServices, kKinds };
// Every other turn looks for players.
constexpr int kRota[] = {kPlayers, kTools, kPlayers, kServices, kPlayers, kPrints, kPlayers, kRooms};
// Eight turns of 8 frames make a round of 64: players are looked up every 16 frames, each other
// kind every 64.
constexpr int kRotaLength = static_cast<int>(sizeof kRota / sizeof kRota[0]);

template <typename T>
std::vector<sh::Ref<T>> RefsTo(const std::vector<T*>& found) {
  return std::vector<sh::Ref<T>>(found.begin(), found.end());
}

}  // namespace

void SceneCensus::Look(sh::Scene& scene, int kind) {
  switch (kind) {
    case kPlayers: players = RefsTo(scene.FindObjectsOfType<PlayerBehaviour>(true)); break;
    case kServices:
      ghost = scene.FindObjectOfType<GhostSync>();
      windows = scene.FindObjectOfType<WindowsManager>();
      rooms = scene.FindObjectOfType<RoomManager>();
      break;
    case kTools:
      tools = RefsTo(scene.FindObjectsOfType<ToolItem>());
      break;
    case kPrints:
      prints = RefsTo(scene.FindObjectsOfType<UVVisible>());
      break;
    case kRooms:
      roomList = RefsTo(scene.FindObjectsOfType<Room>());
      break;
    default: break;
  }
}

void SceneCensus::Update(sh::Scene& scene) {
  if (&scene != scene_ || scene.Name() != sceneName_) {
    scene_ = &scene;
    sceneName_ = scene.Name();
    // The next lookup comes eight frames after the sweep; turn_ is left alone, so the rota goes on
    // where it stood.
    frames_ = 0;
    for (int kind = 0; kind < kKinds; ++kind) Look(scene, kind);
    return;
  }
  if (++frames_ % kEveryFrames != 0) return;
  Look(scene, kRota[turn_]);
  turn_ = (turn_ + 1) % kRotaLength;
}

Room* SceneCensus::RoomAt(const glm::vec3& point) const {
  for (const sh::Ref<Room>& room : roomList)
    if (room && room->GetGameObject().ActiveInHierarchy() && room->Contains(point)) return room.Get();
  return nullptr;
}

}  // namespace bot
