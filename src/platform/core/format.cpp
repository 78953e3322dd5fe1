/*
 * Turns numbers and vectors into text and fills "{N}" placeholders with argument texts that are
 * already made. Number text comes from std::to_chars and is independent of the locale.
 */
#include "platform/core/format.h"

#include <array>
#include <cstdio>

namespace sh::detail {

template <typename F>
std::string ShortestText(F value) {
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc()) return "NaN";
  return std::string(buffer.data(), end);
}

std::string FormatFloat(double value) { return ShortestText(value); }
// A float prints as the shortest text that reads back as that float: 0.1f is "0.1".
std::string FormatFloat(float value) { return ShortestText(value); }

std::string FormatVector(const float* v, int n) {
  std::string out = "(";
  for (int i = 0; i < n; ++i) {
    char part[32];
    std::snprintf(part, sizeof part, "%.2f", static_cast<double>(v[i]));
    if (i > 0) out += ", ";
    out += part;
  }
  return out + ")";
}

// Works in one pass and never rescans inserted text, so braces inside an argument stay as they
// are. "{0}/{1}" with "3" and "10" gives "3/10", and "{{0}}" gives "{0}".
std::string Substitute(std::string_view pattern, const std::string* args, std::size_t count) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    std::size_t close = pattern.find('}', i + 1);
    std::size_t index = 0;
    // More than 9 digits is never an argument index (and would overflow).
    bool numeric = close != std::string_view::npos && close > i + 1 && close - i - 1 <= 9;
    for (std::size_t k = i + 1; numeric && k < close; ++k) {
      if (pattern[k] < '0' || pattern[k] > '9') numeric = false;
      else index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
    }
    if (numeric && index < count) {
      out += args[index];
      i = close;
    } else {
      // Only the brace is copied and the scan goes on right behind it, so a later placeholder
      // still counts: "{x{0}" with "5" gives "{x5".
      out += c;
    }
  }
  return out;
}

}  // namespace sh::detail
