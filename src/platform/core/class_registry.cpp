/*
 * Maps class names to descriptions that the registry points to but does not own, so each
 * description must outlive it.
 */
#include "platform/core/class_registry.h"

#include <stdexcept>

namespace sh {

void ClassRegistry::Register(const ClassDescription& description) {
  auto [it, added] = byName_.emplace(description.Name(), &description);
  if (!added) {
    if (it->second == &description) return;
    throw std::logic_error("two classes are registered as " + description.Name());
  }
  // Reached only for a new name, so ordered_ keeps first-registration order without duplicates.
  ordered_.push_back(&description);
}

const ClassDescription* ClassRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace sh
