/*
 * Checks names, keys and property changes against byte limits and text rules, and answers with a
 * sentence for the first problem found, or nullopt when there is none. CheckPropertyChange passes
 * changed keys through CheckText and string values through IsValidUtf8, then compares the merged
 * size with the limit. Nothing here keeps state or alters its arguments, so a refusal leaves the
 * caller's maps as they were.
 */
#include "platform/net/player_limits.h"

#include <cstdint>

#include "platform/core/format.h"

namespace sh {

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last byte of the sequence sits at i + extra. A three-byte lead at index 0 of a two-byte
    // string gives 0 + 2 >= 2 and is refused before the loop reads past the end.
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr std::uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0, below the 0x80 minimum for two bytes, so they are refused.
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::optional<std::string> CheckText(std::string_view text, std::size_t maxBytes, std::string_view what,
                                     bool mayBeEmpty) {
  if (text.empty() && !mayBeEmpty) return Format("The {0} is empty.", what);
  if (text.size() > maxBytes)
    return Format("The {0} is {1} bytes long; the limit is {2}.", what, text.size(), maxBytes);
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20, refusing
    // all non-ASCII text.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return Format("The {0} holds a control character.", what);
  }
  if (!IsValidUtf8(text)) return Format("The {0} is not valid UTF-8.", what);
  return std::nullopt;
}

std::optional<std::string> CheckPropertyChange(const PropertyMap& current, const PropertyMap& changes,
                                               const PlayerLimits& limits) {
  std::size_t added = 0;
  for (const auto& [key, value] : changes) {
    if (auto problem = CheckText(key, limits.maxPropertyKeyBytes, "property key", false)) return problem;
    if (const auto* s = std::get_if<std::string>(&value)) {
      // Values, unlike keys, may be empty or hold control characters.
      if (s->size() > limits.maxPropertyStringBytes) {
        return Format("Property \"{0}\" is {1} bytes long; the limit is {2}.", key, s->size(),
                      limits.maxPropertyStringBytes);
      }
      if (!IsValidUtf8(*s)) return Format("Property \"{0}\" is not valid UTF-8.", key);
    }
    // A key already present is overwritten and takes no new slot: 15 properties plus one old and
    // one new key make 16.
    if (!current.contains(key)) ++added;
  }
  if (current.size() + added > limits.maxPropertiesPerPlayer) {
    return Format("A player may have {0} properties; this would make {1}.", limits.maxPropertiesPerPlayer,
                  current.size() + added);
  }
  return std::nullopt;
}

}  // namespace sh
