/*
 * Checks JSON values against what a field can hold and returns them as plain C++ values, throwing
 * FieldError on a mismatch. Errors start here with an empty path; the list reader catches them and
 * rethrows through Within, so the path grows from the inside out.
 */
#include "platform/reflect/field_type.h"

#include <cmath>

#include "platform/reflect/json.h"

namespace sh {

namespace {
std::string Describe(const std::string& path, const std::string& problem) {
  return path.empty() ? problem : path + ": " + problem;
}

[[noreturn]] void ThrowOutOfRange(const Json& j) { throw FieldError("number " + j.dump() + " is out of range"); }
}  // namespace

// The base is initialised first, so Describe reads both strings before they are moved from.
FieldError::FieldError(std::string path, std::string problem)
    : std::runtime_error(Describe(path, problem)), path_(std::move(path)), problem_(std::move(problem)) {}

// An index attaches without a dot: "type" within "[2]" gives "[2].type", and that within "slots"
// gives "slots[2].type".
FieldError FieldError::Within(std::string_view segment) const {
  std::string joined(segment);
  if (!path_.empty() && path_[0] != '[') joined += '.';
  return FieldError(joined + path_, problem_);
}

namespace detail {

void ThrowExpected(std::string_view what, const Json& got) {
  throw FieldError("expected " + std::string(what) + ", got " + std::string(got.type_name()));
}

bool ReadBool(const Json& j) {
  if (!j.is_boolean()) ThrowExpected("true or false", j);
  return j.get<bool>();
}

std::string ReadString(const Json& j) {
  if (!j.is_string()) ThrowExpected("a string", j);
  return j.get<std::string>();
}

std::uint64_t ReadWholeNumber(const Json& j, std::int64_t min, std::uint64_t max) {
  if (!j.is_number_integer()) ThrowExpected("a whole number", j);
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > max) ThrowOutOfRange(j);
    // No check against min is needed, as callers pass their type's lowest value, which is never
    // above 0.
    return u;
  }
  const auto s = j.get<std::int64_t>();
  // The s > 0 test keeps a negative from being cast to a huge unsigned value and failing against
  // max.
  if (s < min || (s > 0 && static_cast<std::uint64_t>(s) > max)) ThrowOutOfRange(j);
  return static_cast<std::uint64_t>(s);
}

long double ReadFiniteNumber(const Json& j, long double limit) {
  if (!j.is_number()) ThrowExpected("a number", j);
  const long double d = j.get<long double>();
  // Checked before FiniteNumber narrows the value: 1e39 exceeds a float's limit of about 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > limit) ThrowOutOfRange(j);
  return d;
}

bool IsText(const Json& j) { return j.is_string(); }
bool IsWholeNumber(const Json& j) { return j.is_number_integer(); }
std::string TextOf(const Json& j) { return j.get<std::string>(); }
std::string Written(const Json& j) { return j.dump(); }

std::size_t ListSize(const Json& j) {
  if (!j.is_array()) ThrowExpected("a list", j);
  return j.size();
}

// Does no bounds check; the index must be below ListSize(j).
const Json& ListItem(const Json& j, std::size_t index) { return j[index]; }

void ReadFloats(float* out, int n, const Json& j) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(n)) {
    ThrowExpected("a list of " + std::to_string(n) + " numbers", j);
  }
  for (int i = 0; i < n; ++i) {
    const Json& element = j[static_cast<std::size_t>(i)];
    if (!element.is_number()) ThrowExpected("a number in the list", element);
    // Writes straight into the target, so a bad third element leaves the first two already
    // replaced.
    out[i] = FiniteNumber<float>(element);
  }
}

}  // namespace detail
}  // namespace sh
