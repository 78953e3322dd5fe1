#pragma once
// How a clip's property name reaches a value: a component's authored fields by name (a float, an int,
// a bool, or one part of a vector or colour: "anchoredPosition.x", "color.a"), the Transform's local
// position, Euler angles and scale, a GameObject's "active", and whatever a module registers for
// its own classes (the renderer's materials: "material.<parameter>" on its renderer), so animation
// needs no renderer code.

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace sh {

class ClassDescription;
class Component;
class GameObject;
class Runtime;

struct AnimatedProperty {
  std::function<void(float)> set;
  std::function<float()> get;
};

// Gives the property named `property` of `component`, or nothing when it has none by that name.
using PropertyResolver = std::function<std::optional<AnimatedProperty>(Component& component, std::string_view property)>;

class AnimationBindings {
 public:
  AnimationBindings();
  // The runtime's bindings (the Transform's are there from the start).
  static AnimationBindings& Of(Runtime& runtime);

  // Properties of `componentClass` and the classes below it, tried before their authored fields.
  void Register(const ClassDescription& componentClass, PropertyResolver resolver);

  // The property of the first component of `object` whose class (or a base) is named `className`.
  std::optional<AnimatedProperty> Resolve(GameObject& object, std::string_view className,
                                          std::string_view property) const;

 private:
  std::unordered_map<const ClassDescription*, PropertyResolver> resolvers_;
};

}  // namespace sh
