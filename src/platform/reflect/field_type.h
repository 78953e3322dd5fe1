#pragma once
// How an authored field's value is read from data files and copied by Instantiate.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/reflect/enum_names.h"
#include "platform/reflect/json_fwd.h"

namespace sh {

class Reflected;
class ClassDescription;

// Authored data that does not fit its field. Messages read as "expected a number, got string";
// containers prefix the element ("[2]: ...") and the loader adds file, object and field.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& problem) : FieldError("", problem) {}
  FieldError(std::string path, std::string problem);

  // Where in the value the problem lies: "slots[2].type"; empty for the value itself.
  const std::string& Path() const { return path_; }
  const std::string& Problem() const { return problem_; }
  // The same problem one level out: `segment` is a field name or "[index]".
  FieldError Within(std::string_view segment) const;

 private:
  std::string path_;
  std::string problem_;
};

// Maps references held by a template to their copies (Instantiate remaps references inside the tree).
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  // The copy of `original` when it lies inside what is being copied; otherwise `original` itself.
  virtual Reflected* Remap(Reflected* original) const = 0;
};

// What reading a data file provides to the field types: reference resolution by the loader.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // `json` names an object or component (a path from the file's root, "path#Component", or an
  // asset). `assign` runs with the target once known, possibly after the whole file is built, or with
  // null when `json` is null. A target that is missing or of the wrong class is the loader's error.
  virtual void ResolveReference(const Json& json, const ClassDescription& wanted,
                                std::function<void(Reflected*)> assign) = 0;
};

class FieldType {
 public:
  virtual ~FieldType() = default;
  virtual std::string_view Name() const = 0;
  virtual void Copy(void* dst, const void* src, const CopyContext& context) const = 0;
  virtual void Read(void* dst, const Json& json, ReadContext& context) const = 0;
};

// Specialise FieldTraits<T> with `static constexpr std::string_view name`, `static void Read(T&, const
// Json&, ReadContext&)` and optionally `static void Copy(T&, const T&, const CopyContext&)`
// (assignment when absent) to make T authorable.
template <typename T, typename Enable = void>
struct FieldTraits;

template <typename T>
concept Authorable = requires {
  FieldTraits<T>::name;
};

namespace detail {
template <typename T>
class FieldTypeFor final : public FieldType {
 public:
  std::string_view Name() const override { return FieldTraits<T>::name; }
  void Copy(void* dst, const void* src, const CopyContext& context) const override {
    if constexpr (requires(T & d, const T& s, const CopyContext& c) { FieldTraits<T>::Copy(d, s, c); }) {
      FieldTraits<T>::Copy(*static_cast<T*>(dst), *static_cast<const T*>(src), context);
    } else {
      (void)context;
      *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
  }
  void Read(void* dst, const Json& json, ReadContext& context) const override {
    FieldTraits<T>::Read(*static_cast<T*>(dst), json, context);
  }
};

[[noreturn]] void ThrowExpected(std::string_view what, const Json& got);

// What the field types read from JSON, done in field_type.cpp so that this header (and with it every
// component header) does without the JSON library. Each throws FieldError when `j` does not fit.
bool ReadBool(const Json& j);
std::string ReadString(const Json& j);
// A whole number within [min, max], as the bits of a 64-bit integer (cast them to the field's type).
std::uint64_t ReadWholeNumber(const Json& j, std::int64_t min, std::uint64_t max);
// A finite number no larger in size than `limit`.
long double ReadFiniteNumber(const Json& j, long double limit);
bool IsText(const Json& j);
bool IsWholeNumber(const Json& j);
std::string TextOf(const Json& j);
// The value as written, for messages.
std::string Written(const Json& j);
// The element count of a list.
std::size_t ListSize(const Json& j);
const Json& ListItem(const Json& j, std::size_t index);
}  // namespace detail

// One immutable adapter per type, shared by every description that has a field of that type.
template <Authorable T>
const FieldType& FieldTypeOf() {
  static const detail::FieldTypeFor<T> type;
  return type;
}

template <>
struct FieldTraits<bool> {
  static constexpr std::string_view name = "bool";
  static void Read(bool& v, const Json& j, ReadContext&) { v = detail::ReadBool(j); }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr std::string_view name = "integer";
  static void Read(T& v, const Json& j, ReadContext&) {
    static_assert(sizeof(T) <= sizeof(std::uint64_t));
    v = static_cast<T>(detail::ReadWholeNumber(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                               static_cast<std::uint64_t>(std::numeric_limits<T>::max())));
  }
};

namespace detail {
// A JSON number as T. 1e39 into a float would silently become infinity (and NaN poisons every sum
// it meets), so those are refused.
template <typename T>
T FiniteNumber(const Json& j) {
  return static_cast<T>(ReadFiniteNumber(j, static_cast<long double>(std::numeric_limits<T>::max())));
}
}  // namespace detail

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr std::string_view name = "number";
  static void Read(T& v, const Json& j, ReadContext&) { v = detail::FiniteNumber<T>(j); }
};

template <>
struct FieldTraits<std::string> {
  static constexpr std::string_view name = "string";
  static void Read(std::string& v, const Json& j, ReadContext&) { v = detail::ReadString(j); }
};

namespace detail {
void ReadFloats(float* out, int n, const Json& j);

template <typename I>
constexpr bool IsIndexBelow(I value, std::size_t size) {
  if constexpr (std::is_signed_v<I>) {
    if (value < 0) return false;
  }
  return static_cast<std::make_unsigned_t<I>>(value) < size;
}
}  // namespace detail

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  static constexpr std::string_view name = N == 2 ? "vector2" : N == 3 ? "vector3" : "vector4";
  static void Read(glm::vec<N, float, glm::defaultp>& v, const Json& j, ReadContext&) {
    detail::ReadFloats(&v[0], N, j);
  }
};

// Enums read from their integer, or from their enumerator name when the enum has names. A named
// enum takes only the integers of its enumerators; any other enum what its underlying type holds.
template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr std::string_view name = "enum";
  static void Read(E& v, const Json& j, ReadContext& context) {
    if constexpr (NamedEnum<E>) {
      if (detail::IsText(j)) {
        auto parsed = ParseEnum<E>(detail::TextOf(j));
        if (!parsed) throw FieldError("unknown enumerator " + detail::Written(j));
        v = *parsed;
        return;
      }
    }
    if (!detail::IsWholeNumber(j)) detail::ThrowExpected("an enumerator", j);
    std::underlying_type_t<E> raw{};
    FieldTraits<std::underlying_type_t<E>>::Read(raw, j, context);
    if constexpr (NamedEnum<E>) {
      if (!detail::IsIndexBelow(raw, EnumNames<E>::names.size()))
        throw FieldError("no enumerator has the number " + detail::Written(j));
    }
    v = static_cast<E>(raw);
  }
};

template <Authorable T>
struct FieldTraits<std::vector<T>> {
  static constexpr std::string_view name = "list";
  static void Read(std::vector<T>& v, const Json& j, ReadContext& context) {
    const std::size_t size = detail::ListSize(j);
    // Elements may be assigned later (references); size the list once so they stay put.
    v.clear();
    v.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
      try {
        FieldTraits<T>::Read(v[i], detail::ListItem(j, i), context);
      } catch (const FieldError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
    }
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, const CopyContext& context) {
    d.resize(s.size());
    const FieldType& element = FieldTypeOf<T>();
    for (std::size_t i = 0; i < s.size(); ++i) element.Copy(&d[i], &s[i], context);
  }
};

}  // namespace sh
