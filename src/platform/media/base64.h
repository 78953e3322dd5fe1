#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding), the form photographs take in the save data.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

std::string EncodeBase64(std::span<const std::uint8_t> bytes);

// Strict: the length must be a multiple of four, padding only at the end, no other characters.
// Returns nothing for text that is not Base64.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace sh
