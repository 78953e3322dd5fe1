/*
 * Keeps a map from exact run-time type to service and copies the stored pointers into the marked
 * fields of other objects. Add wraps an instance in a Service and hands it to AddExact; Inject
 * later walks the target's class description and looks up each field's declared type in that map.
 * Services must therefore be added before the objects that need them are injected.
 */
#include "core/injector.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/runtime.h"

namespace Injection {

SH_DESCRIBE(Injector) {}

namespace {
std::string ShortTypeName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. When it fails, the
  // raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  const std::string full = status == 0 && demangled ? demangled.get() : type.name();
  return std::string(sh::ShortClassName(full));
}

// "ResultsWindow.sounds of 'Late'" for a component, "ResultsWindow.sounds" for anything else.
std::string FieldOf(const sh::Reflected& instance, const sh::ClassDescription& declaring, const sh::FieldInfo& field) {
  std::string where = declaring.Name() + "." + field.Name();
  if (const auto* component = dynamic_cast<const sh::Component*>(&instance); component && component->IsAlive())
    where += " of '" + component->Name() + "'";
  return where;
}
}  // namespace

void Injector::ThrowNullInstance() { throw std::invalid_argument("Instance reference are null"); }

sh::Log* Injector::TargetLog() const {
  if (log_) return log_;
  sh::Runtime* runtime = sh::Runtime::Current();
  return runtime ? &runtime->Log() : nullptr;
}

void Injector::AddExact(std::type_index type, Service service) {
  // An existing entry is left untouched by emplace, so a second service of the same type is logged
  // and then replaces the first. Fields filled earlier are not revisited.
  auto [it, added] = instances_.emplace(type, service);
  if (added) return;
  if (sh::Log* log = TargetLog()) log->Warning("{0} already installed and be overwrited", ShortTypeName(type));
  it->second = std::move(service);
}

bool Injector::Has(std::type_index type) const {
  auto it = instances_.find(type);
  return it != instances_.end() && !it->second.Gone();
}

void Injector::Inject(sh::Reflected& instance) const {
  instance.GetClass().ForEachField([&](const sh::FieldInfo& field, const sh::ClassDescription& declaring) {
    if (field.Role() != sh::FieldRole::Injected) return;
    auto it = instances_.find(field.InjectedType());
    // An unregistered type leaves the field as it was, without a log line; only a destroyed
    // service is reported.
    if (it == instances_.end()) return;
    if (it->second.Gone()) {
      if (sh::Log* log = TargetLog())
        log->Warning("Cannot inject {0} into {1}: the service was destroyed", ShortTypeName(it->first),
                     FieldOf(instance, declaring, field));
      return;
    }
    // The key matched the exact class, so the most-derived address is the right one for the
    // field's type. Cast finds the part of the instance that declares the field, which may be a
    // base.
    field.Inject(declaring.Cast(instance), it->second.mostDerived);
  });
}

}  // namespace Injection
