/*
 * Checks a remote call's arguments against a method's parameter kinds and integer ranges, and
 * words the refusal for the log. Invoke runs the handler only when Accepts passes, and Mismatch
 * repeats the same comparisons to find the reason.
 */
#include "platform/reflect/method_info.h"

#include <algorithm>

namespace sh {

std::string_view ToString(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::String:
      return "string";
    case ValueKind::Vector3:
      return "vector3";
    case ValueKind::Bytes:
      return "bytes";
  }
  return "?";
}

bool MethodInfo::Accepts(std::span<const Value> args) const {
  // The count comes first, since the loop indexes parameters_ and ranges_ by argument.
  if (args.size() != parameters_.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Kinds must be identical: an int is refused for a float parameter.
    if (KindOf(args[i]) != parameters_[i]) return false;
    if (const auto* n = std::get_if<std::int32_t>(&args[i]); n && !ranges_[i].Contains(*n)) return false;
  }
  return true;
}

namespace {
std::string KindList(auto&& kinds) {
  std::string out = "(";
  bool first = true;
  for (ValueKind k : kinds) {
    if (!first) out += ", ";
    out += ToString(k);
    first = false;
  }
  return out + ")";
}
}  // namespace

std::string MethodInfo::Mismatch(std::span<const Value> args) const {
  std::vector<ValueKind> got;
  got.reserve(args.size());
  for (const Value& v : args) got.push_back(KindOf(v));
  // With count and kinds equal, only an integer out of range can be the reason.
  if (std::equal(got.begin(), got.end(), parameters_.begin(), parameters_.end())) {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const auto* n = std::get_if<std::int32_t>(&args[i]);
      if (n && !ranges_[i].Contains(*n)) {
        return name_ + " argument " + std::to_string(i + 1) + " must be from " +
               std::to_string(ranges_[i].min) + " to " + std::to_string(ranges_[i].max) + ", got " +
               std::to_string(*n);
      }
    }
  }
  // Arguments that fit would also end here, with two equal lists, so this text means something
  // only after Accepts refused.
  return name_ + " expects " + KindList(parameters_) + ", got " + KindList(got);
}

}  // namespace sh
