#pragma once
// The component and record classes a runtime can create by name (data files name them).

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/reflect/class_description.h"

namespace sh {

class ClassRegistry {
 public:
  // Registering the same class twice is harmless; two classes under one name is an error.
  void Register(const ClassDescription& description);
  // T must describe itself (SH_CLASS): registered under its base's description, data files naming
  // it would get the base.
  template <typename T>
  void Register() {
    static_assert(SelfDescribed<T>, SH_OWN_DESCRIPTION_NEEDED_);
    Register(T::StaticClass());
  }
  const ClassDescription* Find(std::string_view name) const;
  const std::vector<const ClassDescription*>& All() const { return ordered_; }

 private:
  std::unordered_map<std::string, const ClassDescription*> byName_;
  std::vector<const ClassDescription*> ordered_;
};

}  // namespace sh
