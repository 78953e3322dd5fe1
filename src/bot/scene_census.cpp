#include "bot/scene_census.h"

#include "core/windows_manager.h"
#include "ghost/ghost_sync.h"
#include "location/room_manager.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"
#include "tools/tool_item.h"
#include "tools/uv_lamp.h"

namespace bot {

namespace {
template <typename T>
std::vector<sh::Ref<T>> RefsTo(const std::vector<T*>& found) {
  return std::vector<sh::Ref<T>>(found.begin(), found.end());
}
}  // namespace

void SceneCensus::Update(sh::Scene& scene, float dt) {
  since_ += dt;
  if (&scene == scene_ && since_ < kEvery) return;
  scene_ = &scene;
  since_ = 0.f;
  players = RefsTo(scene.FindObjectsOfType<PlayerBehaviour>(true));
  tools = RefsTo(scene.FindObjectsOfType<ToolItem>());
  prints = RefsTo(scene.FindObjectsOfType<UVVisible>());
  ghost = scene.FindObjectOfType<GhostSync>();
  windows = scene.FindObjectOfType<WindowsManager>();
  rooms = scene.FindObjectOfType<RoomManager>();
}

}  // namespace bot
