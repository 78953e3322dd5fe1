#include "flow/flow_classes.h"

#include "flow/location_initer.h"
#include "platform/core/class_registry.h"

void RegisterFlowClasses(sh::ClassRegistry& classes) { classes.Register<LocationIniter>(); }
