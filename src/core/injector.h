#pragma once
// The scene's dependency container. A bootstrap registers the scene's service objects, then fills the
// [Inject] fields of the objects that need them. Objects are registered under their exact run-time
// class, and a marked field is filled only when its declared class is exactly a registered one.

#include <typeindex>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/reflect/class_description.h"

namespace Injection {

class Injector : public sh::Reflected {
  SH_CLASS(Injector, sh::Reflected)

 public:
  // Warnings go to `log` when given, else to the current runtime's log.
  explicit Injector(sh::Log* log = nullptr) : log_(log) {}

  // Throws std::invalid_argument("Instance reference are null") for a null instance.
  template <typename T>
  void Add(T* instance) {
    if (!instance) ThrowNullInstance();
    if constexpr (std::is_polymorphic_v<T>) {
      AddExact(typeid(*instance), dynamic_cast<void*>(instance));
    } else {
      AddExact(typeid(T), static_cast<void*>(instance));
    }
  }

  // Fills every [Inject] field of `instance`'s class and its bases whose type is registered now.
  void Inject(sh::Reflected& instance) const;
  template <typename T>
  void Inject(T* instance) const {
    if (instance) Inject(static_cast<sh::Reflected&>(*instance));
  }

  bool Has(std::type_index type) const { return instances_.contains(type); }

 private:
  [[noreturn]] static void ThrowNullInstance();
  void AddExact(std::type_index type, void* mostDerived);
  sh::Log* TargetLog() const;

  std::unordered_map<std::type_index, void*> instances_;
  sh::Log* log_;
};

}  // namespace Injection
