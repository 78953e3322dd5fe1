#include "platform/core/core_classes.h"

#include "platform/core/class_registry.h"
#include "platform/core/transform.h"

namespace sh {

void RegisterCoreClasses(ClassRegistry& classes) {
  // Behaviour and Component are bases only; a file names the classes built on them.
  classes.Register<Transform>();
}

}  // namespace sh
