#include "tools/tools_classes.h"

#include "platform/core/class_registry.h"
#include "tools/emf_reader.h"
#include "tools/note.h"
#include "tools/radio.h"

void RegisterToolsClasses(sh::ClassRegistry& classes) {
  classes.Register<Note>();
  classes.Register<Radio>();
  classes.Register<EMFReader>();
}
