/*
 * Words the errors for authored data that does not fit its field, lengthening their path as
 * containers rethrow them, and reads float lists of a fixed length.
 */
#include "platform/reflect/field_type.h"

namespace sh {

namespace {
std::string Describe(const std::string& path, const std::string& problem) {
  return path.empty() ? problem : path + ": " + problem;
}
}  // namespace

FieldError::FieldError(std::string path, std::string problem)
    : std::runtime_error(Describe(path, problem)), path_(std::move(path)), problem_(std::move(problem)) {}

FieldError FieldError::Within(std::string_view segment) const {
  std::string joined(segment);
  // An index joins without a dot: "slots" around "[2].type" gives "slots[2].type", while "[2]"
  // around "type" gives "[2].type".
  if (!path_.empty() && path_[0] != '[') joined += '.';
  return FieldError(joined + path_, problem_);
}

namespace detail {

void ThrowExpected(std::string_view what, const Json& got) {
  throw FieldError("expected " + std::string(what) + ", got " + std::string(got.type_name()));
}

void ReadFloats(float* out, int n, const Json& j) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(n)) {
    ThrowExpected("a list of " + std::to_string(n) + " numbers", j);
  }
  // A throw at a later element leaves the earlier ones already written to `out`.
  for (int i = 0; i < n; ++i) {
    const Json& element = j[static_cast<std::size_t>(i)];
    if (!element.is_number()) ThrowExpected("a number in the list", element);
    out[i] = FiniteNumber<float>(element);
  }
}

}  // namespace detail
}  // namespace sh
