#pragma once
// The name of the authored-data JSON type without the JSON library itself: headers that only pass
// JSON values along include this one, and the code that reads them includes json.h.

#include <nlohmann/json_fwd.hpp>

namespace sh {
using Json = nlohmann::ordered_json;
}
