#pragma once
// The values a remote call carries: ints, floats, bools, strings, three-float vectors, byte arrays.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/reflect/enum_names.h"

namespace sh {

using Bytes = std::vector<std::uint8_t>;
using Value = std::variant<std::int32_t, float, bool, std::string, glm::vec3, Bytes>;

enum class ValueKind : std::uint8_t { Int, Float, Bool, String, Vector3, Bytes };

std::string_view ToString(ValueKind kind);
inline ValueKind KindOf(const Value& v) {
  return static_cast<ValueKind>(v.index());
}

// The integers an Int parameter takes; everything for a plain int.
struct IntRange {
  std::int64_t min = std::numeric_limits<std::int32_t>::min();
  std::int64_t max = std::numeric_limits<std::int32_t>::max();
  bool Contains(std::int32_t v) const { return v >= min && v <= max; }
  bool operator==(const IntRange&) const = default;
};

// How a C++ parameter type travels as a Value. Enums travel as their integer.
template <typename T>
struct ValueTraits;

template <>
struct ValueTraits<std::int32_t> {
  static constexpr ValueKind kind = ValueKind::Int;
  static Value To(std::int32_t v) { return v; }
  static std::int32_t From(const Value& v) { return std::get<std::int32_t>(v); }
};
template <>
struct ValueTraits<float> {
  static constexpr ValueKind kind = ValueKind::Float;
  static Value To(float v) { return v; }
  static float From(const Value& v) { return std::get<float>(v); }
};
template <>
struct ValueTraits<bool> {
  static constexpr ValueKind kind = ValueKind::Bool;
  static Value To(bool v) { return v; }
  static bool From(const Value& v) { return std::get<bool>(v); }
};
template <>
struct ValueTraits<std::string> {
  static constexpr ValueKind kind = ValueKind::String;
  static Value To(std::string v) { return Value(std::move(v)); }
  static const std::string& From(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct ValueTraits<glm::vec3> {
  static constexpr ValueKind kind = ValueKind::Vector3;
  static Value To(glm::vec3 v) { return v; }
  static glm::vec3 From(const Value& v) { return std::get<glm::vec3>(v); }
};
template <>
struct ValueTraits<Bytes> {
  static constexpr ValueKind kind = ValueKind::Bytes;
  static Value To(Bytes v) { return Value(std::move(v)); }
  static const Bytes& From(const Value& v) { return std::get<Bytes>(v); }
};

// A named enum takes only its enumerators' numbers; another enum what its underlying type holds
// (within the int that carries it). The method's argument check refuses the rest before From runs.
template <typename T>
requires std::is_enum_v<T>
struct ValueTraits<T> {
  static constexpr ValueKind kind = ValueKind::Int;
  static constexpr IntRange range = [] {
    using U = std::underlying_type_t<T>;
    IntRange r;
    if constexpr (NamedEnum<T>) {
      r.min = 0;
      r.max = static_cast<std::int64_t>(EnumNames<T>::names.size()) - 1;
    } else {
      if constexpr (std::cmp_greater(std::numeric_limits<U>::min(), std::numeric_limits<std::int32_t>::min()))
        r.min = static_cast<std::int64_t>(std::numeric_limits<U>::min());
      if constexpr (std::cmp_less(std::numeric_limits<U>::max(), std::numeric_limits<std::int32_t>::max()))
        r.max = static_cast<std::int64_t>(std::numeric_limits<U>::max());
    }
    return r;
  }();
  static Value To(T v) { return static_cast<std::int32_t>(v); }
  static T From(const Value& v) { return static_cast<T>(std::get<std::int32_t>(v)); }
};

// The parameter type with references and const removed: `const std::string&` travels as a string.
template <typename T>
using ValueParam = std::remove_cvref_t<T>;

template <typename T>
concept WireValue = requires {
  ValueTraits<ValueParam<T>>::kind;
};

// The integers a parameter of type T accepts (the whole range for other kinds).
template <typename T>
constexpr IntRange RangeOf() {
  if constexpr (requires { ValueTraits<ValueParam<T>>::range; }) {
    return ValueTraits<ValueParam<T>>::range;
  } else {
    return IntRange{};
  }
}

// Makes the Value that a parameter of type P receives from an argument of type A. Accepts what
// converts without surprise (a string literal for a string, an int for a float is refused).
template <typename P, typename A>
Value MakeValue(A&& arg) {
  using T = ValueParam<P>;
  return ValueTraits<T>::To(T(std::forward<A>(arg)));
}

}  // namespace sh
