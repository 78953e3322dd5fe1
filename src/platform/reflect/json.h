#pragma once
// The JSON type of authored data: member order is kept, because files list components in order.

#include <nlohmann/json.hpp>

namespace sh {
using Json = nlohmann::ordered_json;
}
