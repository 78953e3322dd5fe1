#pragma once
// The values a remote call carries: ints, floats, bools, strings, three-float vectors, byte arrays.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

namespace sh {

using Bytes = std::vector<std::uint8_t>;
using Value = std::variant<std::int32_t, float, bool, std::string, glm::vec3, Bytes>;

enum class ValueKind : std::uint8_t { Int, Float, Bool, String, Vector3, Bytes };

std::string_view ToString(ValueKind kind);
inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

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

template <typename T>
  requires std::is_enum_v<T>
struct ValueTraits<T> {
  static constexpr ValueKind kind = ValueKind::Int;
  static Value To(T v) { return static_cast<std::int32_t>(v); }
  static T From(const Value& v) { return static_cast<T>(std::get<std::int32_t>(v)); }
};

// The parameter type with references and const removed: `const std::string&` travels as a string.
template <typename T>
using ValueParam = std::remove_cvref_t<T>;

template <typename T>
concept WireValue = requires { ValueTraits<ValueParam<T>>::kind; };

// Makes the Value that a parameter of type P receives from an argument of type A. Accepts what
// converts without surprise (a string literal for a string, an int for a float is refused).
template <typename P, typename A>
Value MakeValue(A&& arg) {
  using T = ValueParam<P>;
  return ValueTraits<T>::To(T(std::forward<A>(arg)));
}

}  // namespace sh
