/*
 * Listens for loaded scenes and, when the mission scene comes without its bootstrap, starts the
 * house services and spawns a visitor.
 */
#include "app/mission_stand_in.h"

#include <string>

#include "app/house_visit.h"
#include "flow/location_initer.h"
#include "flow/mission_scene.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace sh::app {

MissionStandIn::MissionStandIn(Runtime& runtime, SceneManager& scenes) : runtime_(runtime), scenes_(scenes) {
  listener_ = scenes_.sceneLoaded.Add([this](Scene& scene) { OnSceneLoaded(scene); });
}

// The listener captures `this`, so it must not outlive the object.
MissionStandIn::~MissionStandIn() { scenes_.sceneLoaded.Remove(listener_); }

void MissionStandIn::OnSceneLoaded(Scene& scene) {
  // The last scene's objects are gone with it; so is everything the container held of them.
  visitor_ = nullptr;
  services_.reset();
  if (scene.Name() != kMissionScene || scene.FindObjectOfType<LocationIniter>(true)) return;
  runtime_.Log().Info("{0} has no mission bootstrap yet: it opens as the walk-through", kMissionScene);
  services_ = std::make_unique<HouseServices>();
  std::string error;
  // Works on the active scene, so the loaded scene must already be active when the event fires.
  if (!StartHouseServices(runtime_, *services_, error)) {
    runtime_.Log().Error("{0} cannot be walked: {1}", kMissionScene, error);
    // Drops the half-filled services, leaving no visitor.
    services_.reset();
    return;
  }
  visitor_ = &SpawnVisitor(runtime_, *services_);
}

}  // namespace sh::app
