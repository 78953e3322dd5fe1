#pragma once
// JSON text in and out. Stored forms keep their member order, so they use ordered_json.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sh {

using OrderedJson = nlohmann::ordered_json;

// Compact form: no white space between tokens, members in insertion order, UTF-8 kept as is.
// Invalid UTF-8 in strings is replaced rather than thrown on.
std::string WriteCompactJson(const OrderedJson& value);

// Never throws. On failure returns nothing and fills `error` (with the parser's position) when given.
std::optional<OrderedJson> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace sh
