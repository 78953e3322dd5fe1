#pragma once
// A part of a GameObject. Components are owned by their object; everything else holds a Ref.

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace sh {

class GameObject;
class Transform;
class Scene;
class Runtime;

class Component : public Object {
  SH_CLASS(Component, Object)

 public:
  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  Runtime& GetRuntime() const;
  const std::string& Name() const;
  bool CompareTag(std::string_view tag) const;

  // Shortcuts to the owning object's lookups (defined with GameObject).
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  bool IsBeingDestroyed() const { return pendingDestroy_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Transform;
  GameObject* gameObject_ = nullptr;
  bool pendingDestroy_ = false;
};

}  // namespace sh
