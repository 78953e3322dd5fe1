#pragma once
// The base of everything in a scene, and Ref<T>: the weak handle through which objects refer to each
// other. A Ref reads as null once its target is destroyed.

#include <compare>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/reflect/class_description.h"

namespace sh {

namespace detail {
// Shared by an object and every Ref to it; outlives the object while Refs remain.
struct ObjectLife {
  bool alive = true;
};
}  // namespace detail

class Object : public Reflected {
  SH_CLASS(Object, Reflected)

 public:
  Object() : life_(std::make_shared<detail::ObjectLife>()) {}
  ~Object() override { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the object is destroyed (before its memory is released).
  bool IsAlive() const { return life_->alive; }

 protected:
  // The owner marks an object dead before tearing it down, so Refs read null from then on.
  void MarkDestroyed() { life_->alive = false; }

 private:
  template <typename T>
  friend class Ref;
  friend class Scene;
  std::shared_ptr<detail::ObjectLife> life_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: a Ref is made from a plain pointer where one is at hand
    if (target) {
      target_ = target;
      life_ = static_cast<const Object*>(target)->life_;
    }
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}  // NOLINT

  T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset() {
    target_ = nullptr;
    life_.reset();
  }

  // Refs compare by what they read: two refs to one destroyed object both read null and are equal.
  template <typename U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <typename U>
  friend class Ref;
  T* target_ = nullptr;
  std::shared_ptr<detail::ObjectLife> life_;
};

// An injected engine object is held as Ref<T>: the scene may destroy the service while the field
// still names it, and a Ref then reads null where a pointer would dangle.
template <typename X>
struct InjectTraits<Ref<X>> {
  using Target = X;
  static void Assign(Ref<X>& field, X* service) { field = Ref<X>(service); }
};
template <typename X>
  requires std::is_base_of_v<Object, X>
struct InjectTraits<X*> {
  static_assert(!std::is_base_of_v<Object, X>, "an injected engine object must be a Ref<T> field, not a T*");
  using Target = X;
  static void Assign(X*&, X*) {}
};

// Authored references: the loader resolves them; Instantiate remaps those inside the copied tree.
template <typename T>
struct FieldTraits<Ref<T>> {
  static constexpr std::string_view name = "reference";
  static void Read(Ref<T>& v, const Json& j, ReadContext& context) {
    Ref<T>* slot = &v;
    context.ResolveReference(j, T::StaticClass(), [slot](Reflected* target) {
      *slot = Ref<T>(target ? dynamic_cast<T*>(target) : nullptr);
    });
  }
  static void Copy(Ref<T>& d, const Ref<T>& s, const CopyContext& context) {
    T* original = s.Get();
    d = Ref<T>(original ? dynamic_cast<T*>(context.Remap(original)) : nullptr);
  }
};

}  // namespace sh
