#pragma once
// The JSON type of authored data: member order is kept, because files list components in order.
// The whole library; headers that only name the type include json_fwd.h.

#include <nlohmann/json.hpp>

#include "platform/reflect/json_fwd.h"
