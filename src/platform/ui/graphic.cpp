/*
 * Describes the colour and the raycast flag as data fields; the tint is not among them.
 */
#include "platform/ui/graphic.h"

namespace sh {

SH_DESCRIBE(Graphic) {
  d.Field("color", &Graphic::color_);
  d.Field("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace sh
