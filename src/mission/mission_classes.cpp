#include "mission/mission_classes.h"

#include "mission/game_data_collector.h"
#include "platform/core/class_registry.h"

void RegisterMissionClasses(sh::ClassRegistry& classes) { classes.Register<GameDataCollector>(); }
