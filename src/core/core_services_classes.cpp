/*
 * Adds the core services' classes to the registry it is given, one Register call per class; a new
 * class of this group needs its header included and its own line here.
 */
#include "core/core_services_classes.h"

#include "core/audio_manager.h"
#include "core/debug_display.h"
#include "core/leave_window.h"
#include "core/loading_screen.h"
#include "core/sound_players.h"
#include "core/window.h"
#include "core/windows_manager.h"
#include "platform/core/class_registry.h"

void RegisterCoreServicesClasses(sh::ClassRegistry& classes) {
  classes.Register<AudioManager>();
  classes.Register<Music>();
  classes.Register<Sfx>();
  classes.Register<DebugDisplay>();
  classes.Register<WindowsManager>();
  classes.Register<PromptWindow>();
  classes.Register<LoadingScreen>();
  classes.Register<LeaveWindow>();
}
