/*
 * Answers a component's questions by forwarding them to its owning object; gameObject_ is null
 * until the component is attached, so a constructor must not call these.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace sh {

SH_DESCRIBE(Component) {}

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
Scene& Component::GetScene() const { return gameObject_->GetScene(); }
Runtime& Component::GetRuntime() const { return gameObject_->GetRuntime(); }
const std::string& Component::Name() const { return gameObject_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace sh
