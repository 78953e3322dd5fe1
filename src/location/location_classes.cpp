/*
 * Adds the location's concrete classes to the registry it is given; InteractableObject, the base
 * of doors and switches, is not registered itself, and a new class that scene files are to name
 * needs its own line here.
 */
#include "location/location_classes.h"

#include "location/custom_lightmap_data.h"
#include "location/door.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "location/throwable_item.h"
#include "platform/core/class_registry.h"

void RegisterLocationClasses(sh::ClassRegistry& classes) {
  classes.Register<Room>();
  classes.Register<Haven>();
  classes.Register<RoomManager>();
  classes.Register<Door>();
  classes.Register<LightSwitcher>();
  classes.Register<ThrowableItem>();
  classes.Register<LightManager>();
  classes.Register<CustomLightmapData>();
  classes.Register<SystemInteractive>();
}
