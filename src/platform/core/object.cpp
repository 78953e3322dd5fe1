#include "platform/core/object.h"

namespace sh {

SH_DESCRIBE(Object) {}

}  // namespace sh
