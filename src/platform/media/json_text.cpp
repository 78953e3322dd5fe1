/*
 * Writes ordered JSON as text and parses it back, turning parser exceptions into an empty result.
 */
#include "platform/media/json_text.h"

namespace sh {

std::string WriteCompactJson(const OrderedJson& value) {
  // Indent -1 means a single line; invalid UTF-8 is replaced instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<OrderedJson> ParseJson(std::string_view text, std::string* error) {
  try {
    return OrderedJson::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace sh
