/*
 * Hands the mission's component classes to the given registry, one Register call per type, and
 * keeps no state of its own. A further class needs both its header among the includes and its own
 * line in the list.
 */
#include "mission/mission_classes.h"

#include "mission/camera_config.h"
#include "mission/config_wheel.h"
#include "mission/dashboard.h"
#include "mission/dashboard_controller.h"
#include "mission/evidence_slot.h"
#include "mission/game_data_collector.h"
#include "mission/ghost_slot.h"
#include "mission/objects_info_generator.h"
#include "mission/tasks_manager.h"
#include "mission/wave_graphic.h"
#include "platform/core/class_registry.h"

void RegisterMissionClasses(sh::ClassRegistry& classes) {
  classes.Register<GameDataCollector>();
  classes.Register<ConfigWheel>();
  classes.Register<WaveGraphic>();
  classes.Register<CameraConfig>();
  classes.Register<EvidenceSlot>();
  classes.Register<GhostSlot>();
  classes.Register<TasksManager>();
  classes.Register<ObjectsInfoGenerator>();
  classes.Register<Dashboard>();
  classes.Register<DashboardController>();
}
