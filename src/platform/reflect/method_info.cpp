#include "platform/reflect/method_info.h"

namespace sh {

std::string_view ToString(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::Bool: return "bool";
    case ValueKind::String: return "string";
    case ValueKind::Vector3: return "vector3";
    case ValueKind::Bytes: return "bytes";
  }
  return "?";
}

bool MethodInfo::Accepts(std::span<const Value> args) const {
  if (args.size() != parameters_.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (KindOf(args[i]) != parameters_[i]) return false;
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
  return name_ + " expects " + KindList(parameters_) + ", got " + KindList(got);
}

}  // namespace sh
