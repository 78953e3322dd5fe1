#pragma once
// What the journal's two kinds of slot share: showing a panel, the button a panel carries, and
// locking the buttons of named child panels.

#include <initializer_list>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

namespace slot_panels {

inline void Show(const sh::Ref<sh::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

inline sh::Button* ButtonOn(const sh::Ref<sh::GameObject>& panel) {
  return panel ? panel->GetComponent<sh::Button>() : nullptr;
}

// The buttons of the children `names` of `slot` (active or not) become non-interactable.
inline void Lock(sh::Transform& slot, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (sh::Transform* child = slot.Find(name))
      for (sh::Button* button : child->GetGameObject().GetComponentsInChildren<sh::Button>(true))
        button->SetInteractable(false);
}

}  // namespace slot_panels
