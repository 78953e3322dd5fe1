#pragma once
// Enumerator names of the game's enums, for data files and log texts ("GiveMeASign").

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace sh {

// Specialise for an enum whose values run from 0 without gaps:
//   template <> struct sh::EnumNames<Phrase> { static constexpr std::array names{"GiveMeASign", ...}; };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
  const auto index = static_cast<std::size_t>(value);
  if (index >= EnumNames<E>::names.size()) return std::nullopt;
  return std::string_view(EnumNames<E>::names[index]);
}

template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
  for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
    if (std::string_view(EnumNames<E>::names[i]) == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace sh
