/*
 * Enters the tools' classes into the class registry, one line for each class. A new tool class
 * needs its header included above and its own Register line.
 */
#include "tools/tools_classes.h"

#include "platform/core/class_registry.h"
#include "tools/cross.h"
#include "tools/emf_reader.h"
#include "tools/exorcism_book.h"
#include "tools/incense.h"
#include "tools/inventory.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tools/radio.h"
#include "tools/sedative.h"
#include "tools/segment_display.h"
#include "tools/service_tools.h"
#include "tools/termometr.h"
#include "tools/uv_lamp.h"

// ToolItem, the base class, has no line of its own here. SegmentDisplay is a plain behaviour, not
// a tool, but is registered the same way.
void RegisterToolsClasses(sh::ClassRegistry& classes) {
  classes.Register<Inventory>();
  classes.Register<SegmentDisplay>();
  classes.Register<EMFReader>();
  classes.Register<Termometr>();
  classes.Register<Radio>();
  classes.Register<UVLamp>();
  // Declared in uv_lamp.h beside the lamp.
  classes.Register<UVVisible>();
  classes.Register<Note>();
  classes.Register<PhotoCamera>();
  classes.Register<Cross>();
  classes.Register<Sedative>();
  classes.Register<Incense>();
  classes.Register<ExorcismBook>();
  classes.Register<DeathButtonTool>();
  classes.Register<StateButtonChanger>();
}
