/*
 * Enters nine ghost classes in the registry it is given, one call per class; the records nested in
 * GhostProfile are described beside that class and get no call here.
 */
#include "ghost/ghost_classes.h"

#include "ghost/emf_broken_zone.h"
#include "ghost/exorcism_perform.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/screamer_scene.h"
#include "platform/core/class_registry.h"

void RegisterGhostClasses(sh::ClassRegistry& classes) {
  classes.Register<Evidence>();
  classes.Register<GhostProfile>();
  classes.Register<Ghost>();
  classes.Register<GhostSync>();
  classes.Register<GhostPresenter>();
  classes.Register<GhostView>();
  classes.Register<ScreamerScene>();
  classes.Register<EMFBrokenZone>();
  classes.Register<ExorcismPerform>();
}
