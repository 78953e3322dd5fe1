#pragma once
// A named thing in a scene: a Transform and a list of components, a tag, a layer and an active flag.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace sh {

class Scene;
class Runtime;

class GameObject final : public Object {
  SH_CLASS(GameObject, Object)

 public:
  GameObject();  // for the class description only; scenes create objects
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  Scene& GetScene() const { return *scene_; }
  Runtime& GetRuntime() const;
  bool IsBeingDestroyed() const { return pendingDestroy_; }
  bool IsTearingDown() const { return tearingDown_; }

  // T must describe itself (SH_CLASS): a class that only inherits its base's description would be
  // loaded, copied and spawned as that base.
  template <typename T>
    requires std::is_base_of_v<Component, T>
  T& AddComponent() {
    static_assert(SelfDescribed<T>, SH_OWN_DESCRIPTION_NEEDED_);
    return static_cast<T&>(Attach(std::make_unique<T>()));
  }
  // Adds a component created from its class description; null when the class is not a component.
  Component* AddComponent(const ClassDescription& description);

  template <typename T>
  T* GetComponent() const {
    for (std::size_t i = FirstCandidate<T>(); i < components_.size(); ++i)
      if (auto* t = dynamic_cast<T*>(components_[i].get()); t && components_[i]->IsAlive()) return t;
    return nullptr;
  }
  Component* GetComponent(const ClassDescription& description) const;
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    AppendComponents(found);
    return found;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Counts every stored component, alive or not, unlike the searches.
  std::size_t ComponentCount() const { return components_.size(); }
  // The index is not checked and must be below ComponentCount().
  Component& ComponentAt(std::size_t index) const { return *components_[index]; }

 private:
  friend class Scene;
  friend class Runtime;
  Component& Attach(std::unique_ptr<Component> component);
  template <typename T>
  void AppendComponents(std::vector<T*>& found) const {
    for (std::size_t i = FirstCandidate<T>(); i < components_.size(); ++i)
      if (auto* t = dynamic_cast<T*>(components_[i].get()); t && components_[i]->IsAlive()) found.push_back(t);
  }
  // The first component is always the Transform, a final class: a lookup of a type the Transform
  // is not starts after it.
  template <typename T>
  static constexpr std::size_t FirstCandidate() {
    return std::is_base_of_v<T, Transform> ? 0 : 1;
  }
  template <typename T>
  void AppendInChildren(std::vector<T*>& found, bool includeInactive) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool tearingDown_ = false;  // its OnDisable/OnDestroy hooks are running: it can no longer move
  bool dontDestroyOnLoad_ = false;
  std::uint64_t serial_ = 0;  // its place in its scene's creation order
  // This and transform_ start null and are used unchecked, so both must be set before the object
  // is used.
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Searches depth first: the object before its children, and each child's whole subtree before the
// next child.
template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_)
    if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->Children())
    if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->Parent()) {
    const GameObject& g = t->GetGameObject();
    // Skips this object but keeps climbing, since an active ancestor can sit above an inactive
    // object. With A active, its child B switched off and C under B, a search from C passes C and
    // B and still tries A.
    if (!includeInactive && !g.activeInHierarchy_) continue;
    if (T* found = g.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <typename T>
void GameObject::AppendInChildren(std::vector<T*>& found, bool includeInactive) const {
  // An inactive object's descendants are inactive too, so the whole subtree can be left out.
  if (!includeInactive && !activeInHierarchy_) return;
  AppendComponents(found);
  for (Transform* child : transform_->Children())
    child->GetGameObject().AppendInChildren(found, includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  AppendInChildren(found, includeInactive);
  return found;
}

// These bodies need GameObject's full definition, so code that calls the component shortcuts must
// include this header.
template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace sh
