/*
 * Creates, attaches and finds an object's components, and reports layer and active changes onward.
 * Both ways of adding a component end in Attach, which tells the scene.
 */
#include "platform/core/game_object.h"

#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace sh {

SH_DESCRIBE(GameObject) {}

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

Runtime& GameObject::GetRuntime() const { return scene_->GetRuntime(); }

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  if (scene_) scene_->GetRuntime().NoteMotion();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->Parent();
  // A root has no parent to hold it inactive, so it passes true.
  scene_->RefreshActive(*this, parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

Component* GameObject::AddComponent(const ClassDescription& description) {
  if (!description.IsA(Component::StaticClass()) || !description.CanCreate()) return nullptr;
  // The object keeps a single Transform in transform_, so another is refused with null.
  if (&description == &Transform::StaticClass()) return nullptr;
  std::unique_ptr<Reflected> made = description.Create();
  // The IsA check above makes this downcast valid.
  std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
  return &Attach(std::move(component));
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  // Owner and list entry are set before the scene is told, so code it runs can already reach the
  // object.
  added.gameObject_ = this;
  components_.push_back(std::move(component));
  scene_->OnComponentAdded(added);
  return added;
}

Component* GameObject::GetComponent(const ClassDescription& description) const {
  for (const auto& c : components_)
    if (c->IsAlive() && c->GetClass().IsA(description)) return c.get();
  return nullptr;
}

}  // namespace sh
