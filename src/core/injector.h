#pragma once
// The scene's dependency container. A bootstrap registers the scene's service objects, then fills the
// [Inject] fields of the objects that need them. Objects are registered under their exact run-time
// class, and a marked field is filled only when its declared class is exactly a registered one.
//
// Services that are engine objects (behaviours, anything built on sh::Object) are held by weak
// handle and injected into Ref<T> fields: one destroyed since it was registered is not handed out,
// and the log names it. Other services are plain objects that outlive the injector.

#include <typeindex>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace Injection {

class Injector : public sh::Reflected {
  SH_CLASS(Injector, sh::Reflected)

  // Warnings go to `log` when given, else to the current runtime's log.
  explicit Injector(sh::Log* log = nullptr) : log_(log) {}

  // Throws std::invalid_argument("Instance reference are null") for a null instance.
  template <typename T>
  void Add(T* instance) {
    if (!instance) ThrowNullInstance();
    Service service;
    if constexpr (std::is_base_of_v<sh::Object, T>) {
      service.life = sh::Ref<const sh::Object>(instance);
      service.isObject = true;
    }
    if constexpr (std::is_polymorphic_v<T>) {
      service.mostDerived = dynamic_cast<void*>(instance);
      AddExact(typeid(*instance), service);
    } else {
      service.mostDerived = static_cast<void*>(instance);
      AddExact(typeid(T), service);
    }
  }

  // Fills every [Inject] field of `instance`'s class and its bases whose type is registered now and
  // still alive.
  void Inject(sh::Reflected& instance) const;
  template <typename T>
  void Inject(T* instance) const {
    if (instance) Inject(static_cast<sh::Reflected&>(*instance));
  }

  // A service of exactly this class is registered and not destroyed.
  bool Has(std::type_index type) const;

 private:
  struct Service {
    void* mostDerived = nullptr;
    bool isObject = false;
    sh::Ref<const sh::Object> life;  // for engine objects: reads null once destroyed
    bool Gone() const { return isObject && !life; }
  };

  [[noreturn]] static void ThrowNullInstance();
  void AddExact(std::type_index type, Service service);
  sh::Log* TargetLog() const;

  std::unordered_map<std::type_index, Service> instances_;
  sh::Log* log_;
};

}  // namespace Injection
