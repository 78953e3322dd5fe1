/*
 * Makes the navigation module's component types known to the class registry that the caller passes
 * in.
 */
#include "platform/nav/nav_classes.h"

#include "platform/core/class_registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_settings.h"

namespace sh {

void RegisterNavClasses(ClassRegistry& classes) {
  classes.Register<NavAgent>();
  classes.Register<NavMeshSettings>();
  classes.Register<NavigationStatic>();
}

}  // namespace sh
