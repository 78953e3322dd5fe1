#pragma once
// A class described once: its authored fields, its [Inject] fields and its remote-callable methods,
// chained to the description of its base class. Descriptions are immutable type metadata, built on
// first use and shared by every runtime in the process.

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/reflect/field_type.h"
#include "platform/reflect/member_bytes.h"
#include "platform/reflect/method_info.h"
#include "platform/reflect/reflected.h"

namespace sh {

enum class FieldRole { Authored, Injected };

// How an [Inject] field of type M receives a service: specialised for raw pointers here and for
// Ref<T> by the object model. `Target` is the exact class the field declares.
template <typename M>
struct InjectTraits;

template <typename X>
struct InjectTraits<X*> {
  using Target = X;
  static void Assign(X*& field, X* service) { field = service; }
};

class FieldInfo {
 public:
  using AddressFn = void* (*)(const FieldInfo&, void* self);
  using InjectFn = void (*)(const FieldInfo&, void* self, void* service);

  FieldInfo(std::string name, FieldRole role, const FieldType* type, std::type_index injected,
            AddressFn address, InjectFn inject, std::vector<unsigned char> member)
      : name_(std::move(name)),
        role_(role),
        type_(type),
        injected_(injected),
        address_(address),
        inject_(inject),
        member_(std::move(member)) {}

  const std::string& Name() const { return name_; }
  FieldRole Role() const { return role_; }
  // Authored fields: how the value is read and copied.
  const FieldType& Type() const { return *type_; }
  // Injected fields: the exact class the field is declared as.
  std::type_index InjectedType() const { return injected_; }

  // `self` points at the describing class (ClassDescription::Cast gives it from a Reflected).
  void* Address(void* self) const { return address_(*this, self); }
  // `service` points at an object whose run-time class is exactly InjectedType().
  void Inject(void* self, void* service) const { inject_(*this, self, service); }

  template <typename M>
  M MemberAs() const {
    return detail::MemberFromBytes<M>(member_);
  }

 private:
  std::string name_;
  FieldRole role_;
  const FieldType* type_;
  std::type_index injected_;
  AddressFn address_;
  InjectFn inject_;
  std::vector<unsigned char> member_;
};

class ClassDescription {
 public:
  using Factory = std::unique_ptr<Reflected> (*)();
  using CastFn = void* (*)(Reflected*);

  const std::string& Name() const { return name_; }
  const ClassDescription* Base() const { return base_; }
  std::type_index Type() const { return type_; }
  bool IsRecord() const { return cast_ == nullptr; }
  bool IsA(const ClassDescription& other) const;

  bool CanCreate() const { return factory_ != nullptr; }
  std::unique_ptr<Reflected> Create() const { return factory_ ? factory_() : nullptr; }

  // The pointer that this class's own fields and methods expect, from an object of this class.
  void* Cast(Reflected& object) const { return cast_(&object); }
  const void* Cast(const Reflected& object) const { return cast_(const_cast<Reflected*>(&object)); }

  std::span<const FieldInfo> OwnFields() const { return fields_; }
  std::span<const MethodInfo> OwnMethods() const { return methods_; }

  // Fields and methods of this class and its bases; lookups search this class first.
  const FieldInfo* FindField(std::string_view name, const ClassDescription** declaring = nullptr) const;
  const MethodInfo* FindMethod(std::string_view name, const ClassDescription** declaring = nullptr) const;
  const MethodInfo* FindMethod(const MethodKey& key, const ClassDescription** declaring = nullptr) const;

  // Visits every field, base class first: f(const FieldInfo&, const ClassDescription& declaring).
  template <typename F>
  void ForEachField(F&& f) const {
    if (base_) base_->ForEachField(f);
    for (const FieldInfo& field : fields_) f(field, *this);
  }

 private:
  template <typename T>
  friend class ClassBuilder;
  ClassDescription() = default;
  template <typename Entry, typename List, typename Match>
  const Entry* FindInChain(List list, Match matches, const ClassDescription** declaring) const;

  std::string name_;
  const ClassDescription* base_ = nullptr;
  std::type_index type_ = typeid(void);
  Factory factory_ = nullptr;
  CastFn cast_ = nullptr;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

template <typename T>
class ClassBuilder {
 public:
  // The class being described (the field macros name its members through it).
  using Class = T;

  explicit ClassBuilder(std::string_view name);

  // An authored field: read from data files and copied by Instantiate.
  template <typename C, typename M>
  requires std::is_base_of_v<C, T> ClassBuilder& Field(std::string name, M C::*member) {
    static_assert(Authorable<M>, "this field type cannot be authored: give it FieldTraits");
    description_.fields_.emplace_back(std::move(name), FieldRole::Authored, &FieldTypeOf<M>(), typeid(void),
                                      &AddressOf<C, M>, nullptr, Bytes(member));
    return *this;
  }

  // A field marked [Inject]: filled by the container when its declared class is registered.
  template <typename C, typename M>
  requires std::is_base_of_v<C, T> ClassBuilder& Inject(std::string name, M C::*member) {
    using Target = typename InjectTraits<M>::Target;
    description_.fields_.emplace_back(std::move(name), FieldRole::Injected, nullptr, typeid(Target),
                                      &AddressOf<C, M>, &InjectInto<C, M>, Bytes(member));
    return *this;
  }

  // A remote-callable method; `name` is its name on the wire.
  template <typename C, typename R, typename... P>
  requires std::is_base_of_v<C, T> ClassBuilder& Method(std::string name, R (C::*member)(P...),
                                                        MethodFlags flags = MethodFlags::None) {
    using Binding = detail::MethodBinding<C, R, P...>;
    description_.methods_.emplace_back(std::move(name), flags, MethodKey::Of(member), Binding::Kinds(),
                                       Binding::Ranges(), &InvokeAs<C, R, P...>, Bytes(member));
    return *this;
  }

  // A remote-callable method that runs only when the current host sent it.
  template <typename C, typename R, typename... P>
  ClassBuilder& HostMethod(std::string name, R (C::*member)(P...)) {
    return Method(std::move(name), member, MethodFlags::HostAuthority);
  }

  ClassDescription Finish() { return std::move(description_); }

 private:
  template <typename M>
  static std::vector<unsigned char> Bytes(M member) {
    return detail::MemberToBytes(member);
  }

  template <typename C, typename M>
  static void* AddressOf(const FieldInfo& field, void* self) {
    C& object = *static_cast<T*>(self);
    return &(object.*field.MemberAs<M C::*>());
  }

  template <typename C, typename M>
  static void InjectInto(const FieldInfo& field, void* self, void* service) {
    using Target = typename InjectTraits<M>::Target;
    M& slot = *static_cast<M*>(AddressOf<C, M>(field, self));
    InjectTraits<M>::Assign(slot, static_cast<Target*>(service));
  }

  template <typename C, typename R, typename... P>
  static bool InvokeAs(const MethodInfo& info, void* self, std::span<const Value> args,
                       const CallInfo& call) {
    C& object = *static_cast<T*>(self);
    return detail::MethodBinding<C, R, P...>::Invoke(info, &object, args, call);
  }

  ClassDescription description_;
};

std::string_view ShortClassName(std::string_view qualified);

template <typename T>
ClassBuilder<T>::ClassBuilder(std::string_view name) {
  description_.name_ = std::string(ShortClassName(name));
  description_.type_ = typeid(T);
  if constexpr (std::is_base_of_v<Reflected, T>) {
    description_.cast_ = [](Reflected* r) -> void* { return static_cast<T*>(r); };
    if constexpr (requires { typename T::Super; }) description_.base_ = &T::Super::StaticClass();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      description_.factory_ = []() -> std::unique_ptr<Reflected> { return std::make_unique<T>(); };
    }
  }
}

// Builds T's description. T names itself with a class macro; its own Describe(d), when it has one,
// lists its members (a base's Describe takes the base's builder and so is never taken for T's).
template <typename T>
ClassDescription BuildClass(std::string_view name) {
  static_assert(SelfDescribed<T>, "the class macro names another class than the one it is in");
  if constexpr (requires { typename T::Super; }) {
    static_assert(std::is_base_of_v<typename T::Super, T> && !std::is_same_v<typename T::Super, T>,
                  "the class macro's second argument must be the class's base");
  }
  ClassBuilder<T> builder(name);
  if constexpr (requires(ClassBuilder<T>& b) { T::Describe(b); }) T::Describe(builder);
  return builder.Finish();
}

// Reads each member of `json` into the authored field of that name (searching base classes too).
// Throws FieldError naming the field; an unknown member name is an error.
void ReadAuthoredFields(Reflected& object, const Json& json, ReadContext& context);
// Reads `value` into the authored field `name` of `object` and returns that field. Throws FieldError.
const FieldInfo& ReadAuthoredField(Reflected& object, std::string_view name, const Json& value,
                                   ReadContext& context);
// Copies every authored field of `src` into `dst` (same class), remapping references.
void CopyAuthoredFields(Reflected& dst, const Reflected& src, const CopyContext& context);

// Value records (SH_RECORD) are authorable as JSON objects of their fields.
template <typename T>
concept DescribedRecord = !std::is_base_of_v<Reflected, T> && requires {
  { T::StaticClass() } -> std::same_as<const ClassDescription&>;
};

namespace detail {
void ReadRecord(const ClassDescription& description, void* self, const Json& json, ReadContext& context);
void CopyRecord(const ClassDescription& description, void* dst, const void* src, const CopyContext& context);
}  // namespace detail

template <typename T>
struct FieldTraits<T, std::enable_if_t<DescribedRecord<T>>> {
  static constexpr std::string_view name = "record";
  static void Read(T& v, const Json& j, ReadContext& context) {
    detail::ReadRecord(T::StaticClass(), &v, j, context);
  }
  static void Copy(T& d, const T& s, const CopyContext& context) {
    detail::CopyRecord(T::StaticClass(), &d, &s, context);
  }
};

}  // namespace sh
