#include "player/player_classes.h"

#include "platform/core/class_registry.h"
#include "player/camera_shake.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"

void RegisterPlayerClasses(sh::ClassRegistry& classes) {
  classes.Register<PlayerBehaviour>();
  classes.Register<PlayerController>();
  classes.Register<CameraShake>();
}
