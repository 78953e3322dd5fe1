/*
 * Combines the enabled groups on an object and its ancestors: alphas multiply, so 0.5 under 0.5
 * shows at 0.25, and one false flag is enough to make the result false. Without groups the
 * defaults of Effect remain.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

namespace sh {

SH_DESCRIBE(CanvasGroup) {
  d.Field("alpha", &CanvasGroup::alpha_);
  d.Field("interactable", &CanvasGroup::interactable_);
  d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
  d.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

CanvasGroup::Effect CanvasGroup::On(const GameObject& object) {
  Effect effect;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      effect.alpha *= group->alpha_;
      effect.interactable = effect.interactable && group->interactable_;
      effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts_;
      // Only noted here, so the object's other groups still count whatever their order.
      stop = stop || group->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return effect;
}

}  // namespace sh
