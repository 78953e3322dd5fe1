#pragma once
// "{0}"-style text formatting, as the game's log and interface texts are written.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sh {

// A type can take part in formatting by declaring `std::string ToDisplayString(const T&)` where ADL
// finds it (the game's enums do, to print their enumerator names).
template <typename T>
concept HasDisplayString = requires(const T& v) {
  { ToDisplayString(v) } -> std::convertible_to<std::string>;
};

namespace detail {
std::string FormatFloat(double value);
std::string FormatFloat(float value);
std::string FormatVector(const float* v, int n);
std::string Substitute(std::string_view pattern, const std::string* args, std::size_t count);
}  // namespace detail

template <typename T>
std::string FormatArgument(const T& value) {
  using D = std::decay_t<T>;
  if constexpr (HasDisplayString<D>) {
    return ToDisplayString(value);
  } else if constexpr (std::is_same_v<D, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<D, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_integral_v<D>) {
    return std::to_string(value);
  } else if constexpr (std::is_same_v<D, float>) {
    return detail::FormatFloat(value);
  } else if constexpr (std::is_floating_point_v<D>) {
    return detail::FormatFloat(static_cast<double>(value));
  } else if constexpr (std::is_enum_v<D>) {
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_same_v<D, glm::vec3>) {
    return detail::FormatVector(&value.x, 3);
  } else if constexpr (std::is_same_v<D, glm::vec2>) {
    return detail::FormatVector(&value.x, 2);
  } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    static_assert(sizeof(D) == 0, "no text form for this type; declare ToDisplayString");
  }
}

// Replaces "{N}" with the N-th argument. "{{" and "}}" stand for literal braces. A placeholder
// without an argument is left as written, so a faulty text stays readable.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return detail::Substitute(pattern, nullptr, 0);
  } else {
    const std::string texts[] = {FormatArgument(args)...};
    return detail::Substitute(pattern, texts, sizeof...(Args));
  }
}

}  // namespace sh
