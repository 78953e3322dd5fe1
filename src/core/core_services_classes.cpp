#include "core/core_services_classes.h"

#include "core/audio_manager.h"
#include "platform/core/class_registry.h"

void RegisterCoreServicesClasses(sh::ClassRegistry& classes) { classes.Register<AudioManager>(); }
