/*
 * Adds the mission-ending classes to the registry it is given, one Register call for each type.
 */
#include "ending/ending_classes.h"

#include "ending/ad_manager.h"
#include "ending/config_monitor.h"
#include "ending/finish_point.h"
#include "ending/gallery.h"
#include "ending/ghost_photo.h"
#include "ending/leave_game.h"
#include "ending/mission_results.h"
#include "ending/photo_frame.h"
#include "ending/result_line.h"
#include "ending/store_item.h"
#include "ending/store_monitor.h"
#include "ending/store_monitor_window.h"
#include "platform/core/class_registry.h"

// A new class of this group needs its header included above and a line here; without the line,
// this function does not make it known to the scene, prefab and data files that name it.
void RegisterEndingClasses(sh::ClassRegistry& classes) {
  classes.Register<StoreItem>();
  classes.Register<LeaveGame>();
  classes.Register<ConfigMonitor>();
  classes.Register<StoreMonitor>();
  classes.Register<FinishPoint>();
  classes.Register<MissionResults>();
  classes.Register<ResultLine>();
  classes.Register<Gallery>();
  classes.Register<PhotoFrame>();
  classes.Register<GhostPhoto>();
  classes.Register<StoreMonitorWindow>();
  classes.Register<AdManager>();
}
