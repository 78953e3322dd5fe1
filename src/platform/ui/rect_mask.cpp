#include "platform/ui/rect_mask.h"

namespace sh {

SH_DESCRIBE(RectMask) {}

}  // namespace sh
