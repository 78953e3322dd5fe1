/*
 * Turns a class name and a property name from a clip into a pair of closures that set and read one
 * float on a live object. Resolve handles a GameObject's active flag itself; for components it
 * asks the registered resolvers, from the component's own class up through its bases, and then
 * falls back to authored fields. The closures hold a Ref to their target and test it on each call,
 * so they may be kept after the target is destroyed.
 */
#include "platform/anim/animation_bindings.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace sh {
namespace {

// The base classes are searched too, so a clip that names a base class also reaches components
// derived from it.
bool Named(const ClassDescription& description, std::string_view name) {
  for (const ClassDescription* d = &description; d; d = d->Base())
    if (d->Name() == name) return true;
  return false;
}

// Position and colour letters share indices, so "color.a" and "color.w" both give 3. Other text
// gives -1.
int PartIndex(std::string_view part) {
  if (part == "x" || part == "r") return 0;
  if (part == "y" || part == "g") return 1;
  if (part == "z" || part == "b") return 2;
  if (part == "w" || part == "a") return 3;
  return -1;
}

// A float pointer into a field (or part of one) of a live component.
template <typename T>
AnimatedProperty FloatAt(Component& c, T* value) {
  // The raw pointer is good only while the component lives, so both closures check the Ref before
  // touching it.
  Ref<Component> life(&c);
  return {[life, value](float v) {
            if (life) *value = static_cast<T>(v);
          },
          [life, value] { return life ? static_cast<float>(*value) : 0.f; }};
}

std::optional<AnimatedProperty> AuthoredField(Component& component, std::string_view property) {
  // For "anchoredPosition.x" the name is "anchoredPosition" and the part is 0. Without a dot,
  // substr takes the whole text and the part is -1.
  const std::size_t dot = property.find('.');
  const std::string_view name = property.substr(0, dot);
  const int part = dot == std::string_view::npos ? -1 : PartIndex(property.substr(dot + 1));
  const ClassDescription* declaring = nullptr;
  const ClassDescription& description = component.GetClass();
  const FieldInfo* field = description.FindField(name, &declaring);
  if (!field || field->Role() != FieldRole::Authored) return std::nullopt;
  // The field may be declared in a base class, so the component is cast to the declaring class
  // before the address is taken.
  void* address = field->Address(declaring->Cast(component));
  const FieldType* type = &field->Type();
  if (part < 0) {
    if (type == &FieldTypeOf<float>()) return FloatAt(component, static_cast<float*>(address));
    if (type == &FieldTypeOf<int>()) return FloatAt(component, static_cast<int*>(address));
    if (type == &FieldTypeOf<bool>()) {
      Ref<Component> life(&component);
      auto* flag = static_cast<bool*>(address);
      return AnimatedProperty{[life, flag](float v) {
                                // A curve yields floats, so the flag is on above 0.5: 0.5 itself
                                // is off and 0.51 is on.
                                if (life) *flag = v > 0.5f;
                              },
                              [life, flag] { return life && *flag ? 1.f : 0.f; }};
    }
    return std::nullopt;
  }
  // A vector's parts are addressed as consecutive floats. The pointer is used only after the type
  // and part are checked below, so "z" on a vec2 gives nothing.
  auto* floats = static_cast<float*>(address);
  if ((type == &FieldTypeOf<glm::vec2>() && part < 2) || (type == &FieldTypeOf<glm::vec3>() && part < 3) ||
      type == &FieldTypeOf<glm::vec4>())
    return FloatAt(component, floats + part);
  return std::nullopt;
}

std::optional<AnimatedProperty> TransformProperty(Component& component, std::string_view property) {
  auto* t = dynamic_cast<Transform*>(&component);
  const std::size_t dot = property.find('.');
  if (!t || dot == std::string_view::npos) return std::nullopt;
  const std::string_view name = property.substr(0, dot);
  const int part = PartIndex(property.substr(dot + 1));
  if (part < 0 || part > 2) return std::nullopt;
  using Get = glm::vec3 (*)(const Transform&);
  using Set = void (*)(Transform&, const glm::vec3&);
  Get get = nullptr;
  Set set = nullptr;
  if (name == "localPosition") {
    get = [](const Transform& x) { return x.LocalPosition(); };
    set = [](Transform& x, const glm::vec3& v) { x.SetLocalPosition(v); };
  } else if (name == "localScale") {
    get = [](const Transform& x) { return x.LocalScale(); };
    set = [](Transform& x, const glm::vec3& v) { x.SetLocalScale(v); };
  } else if (name == "localEulerAngles") {
    get = [](const Transform& x) { return x.LocalEulerAngles(); };
    set = [](Transform& x, const glm::vec3& v) { x.SetLocalEulerAngles(v); };
  } else {
    return std::nullopt;
  }
  Ref<Transform> life(t);
  return AnimatedProperty{[life, get, set, part](float v) {
                            if (Transform* x = life.Get()) {
                              // The whole vector is read, one part replaced and the result passed
                              // to the setter, so curves for x and y can run separately without
                              // undoing each other.
                              glm::vec3 value = get(*x);
                              value[part] = v;
                              set(*x, value);
                            }
                          },
                          [life, get, part] { return life ? get(*life)[part] : 0.f; }};
}

}  // namespace

AnimationBindings::AnimationBindings() { Register(Transform::StaticClass(), &TransformProperty); }

AnimationBindings& AnimationBindings::Of(Runtime& runtime) { return runtime.Global<AnimationBindings>(); }

void AnimationBindings::Register(const ClassDescription& componentClass, PropertyResolver resolver) {
  // Registering a class again replaces its earlier resolver.
  resolvers_[&componentClass] = std::move(resolver);
}

std::optional<AnimatedProperty> AnimationBindings::Resolve(GameObject& object, std::string_view className,
                                                           std::string_view property) const {
  if (className == "GameObject") {
    if (property != "active") return std::nullopt;
    Ref<GameObject> life(&object);
    return AnimatedProperty{[life](float v) {
                              // A clip writes its value on every step, so SetActive is called only
                              // when the state would really change.
                              if (GameObject* g = life.Get(); g && g->ActiveSelf() != (v > 0.5f)) g->SetActive(v > 0.5f);
                            },
                            [life] { return life && life->ActiveSelf() ? 1.f : 0.f; }};
  }
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (!c.IsAlive() || !Named(c.GetClass(), className)) continue;
    // The most derived class is asked first, and a resolver that returns nothing lets the search
    // go on to the base classes.
    for (const ClassDescription* d = &c.GetClass(); d; d = d->Base()) {
      auto found = resolvers_.find(d);
      if (found == resolvers_.end()) continue;
      if (std::optional<AnimatedProperty> p = found->second(c, property)) return p;
    }
    // The search ends at the first matching component even when it lacks the property; a second
    // component of the same class is not tried.
    return AuthoredField(c, property);
  }
  return std::nullopt;
}

}  // namespace sh
