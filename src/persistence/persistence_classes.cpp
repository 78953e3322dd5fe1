/*
 * Registers PlayerProgress with the class registry that the caller passes in.
 */
#include "persistence/persistence_classes.h"

#include "persistence/player_progress.h"
#include "platform/core/class_registry.h"

void RegisterPersistenceClasses(sh::ClassRegistry& classes) { classes.Register<PlayerProgress>(); }
