/*
 * Registers the tutorial's five classes with the given registry, one call each; a further class
 * needs its own line in the function below to be registered with them.
 */
#include "tutorial/tutorial_classes.h"

#include "platform/core/class_registry.h"
#include "tutorial/cinematic.h"
#include "tutorial/hiding_cinematic.h"
#include "tutorial/take_picture_cinematic.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_cursor.h"
#include "tutorial/tutorial_revive.h"

void RegisterTutorialClasses(sh::ClassRegistry& classes) {
  classes.Register<TutorialController>();
  classes.Register<TutorialCursor>();
  classes.Register<HidingCinematic>();
  classes.Register<TakePictureCinematic>();
  classes.Register<TutorialRevive>();
}
