/*
 * Hands the player subsystem's behaviour classes to the class registry, one templated call for
 * each type.
 */
#include "player/player_classes.h"

#include "platform/core/class_registry.h"
#include "player/camera_shake.h"
#include "player/hand_point.h"
#include "player/phrase_button.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"
#include "player/player_ui.h"
#include "player/player_ui_controller.h"
#include "player/swap_icon.h"
#include "player/revive.h"

// Register takes the class as a template argument, so a new class needs its header included above
// as well as a line here.
void RegisterPlayerClasses(sh::ClassRegistry& classes) {
  classes.Register<PlayerBehaviour>();
  classes.Register<PlayerController>();
  classes.Register<CameraShake>();
  classes.Register<Revive>();
  classes.Register<PhraseContainer>();
  classes.Register<PhraseButton>();
  classes.Register<PlayerUI>();
  classes.Register<PlayerUIController>();
  classes.Register<SwapIcon>();
  classes.Register<HandPoint>();
}
