/*
 * Fills a class registry and an asset store for the whole program by calling one registration
 * function per module. The two functions share no state and can be called separately, each on the
 * object it is to fill.
 */
#include "core/game_classes.h"

#include "core/core_services_classes.h"
#include "ending/ending_classes.h"
#include "flow/flow_classes.h"
#include "ghost/ghost_classes.h"
#include "location/location_classes.h"
#include "mission/mission_classes.h"
#include "persistence/persistence_classes.h"
#include "platform/anim/register_anim.h"
#include "platform/audio/audio_assets.h"
#include "platform/audio/audio_classes.h"
#include "platform/core/class_registry.h"
#include "platform/core/core_classes.h"
#include "platform/nav/nav_classes.h"
#include "platform/netview/net_objects.h"
#include "platform/physics/physics_classes.h"
#include "platform/render/render_classes.h"
#include "platform/ui/register_ui.h"
#include "player/player_classes.h"
#include "tools/tools_classes.h"
#include "tutorial/tutorial_classes.h"

// Engine modules come first, then the game's subsystems. A new subsystem needs its include above
// and one call here, or its classes never reach the registry.
void RegisterGameClasses(sh::ClassRegistry& classes) {
  // The engine's modules.
  sh::RegisterCoreClasses(classes);
  sh::RegisterNetViewClasses(classes);
  sh::RegisterPhysicsClasses(classes);
  sh::RegisterNavClasses(classes);
  sh::RegisterUiClasses(classes);
  sh::RegisterAnimClasses(classes);
  sh::RegisterAudioClasses(classes);
  sh::RegisterRenderClasses(classes);
  // The game's subsystems, one line each.
  RegisterCoreServicesClasses(classes);
  RegisterPersistenceClasses(classes);
  RegisterLocationClasses(classes);
  RegisterGhostClasses(classes);
  RegisterToolsClasses(classes);
  RegisterMissionClasses(classes);
  RegisterPlayerClasses(classes);
  RegisterFlowClasses(classes);
  RegisterEndingClasses(classes);
  RegisterTutorialClasses(classes);
}

// Assets are requested from the store by type, as AudioManager does in Start, so the loaders have
// to be in place before the first such request.
void RegisterGameLoaders(sh::AssetStore& store) {
  sh::RegisterUiLoaders(store);
  sh::RegisterAudioAssets(store);
  sh::RegisterRenderAssets(store);
}
