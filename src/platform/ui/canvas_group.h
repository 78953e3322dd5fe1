#pragma once
// Fades and locks a whole subtree of the UI: its alpha multiplies every graphic below it, and a
// group that is not interactable makes every control below it refuse presses (a group that does not
// block raycasts lets presses through to what lies under it).

#include "platform/core/behaviour.h"

namespace sh {

class CanvasGroup : public Behaviour {
  SH_CLASS(CanvasGroup, Behaviour)

 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }

  // The groups above and on `object` (nearest first, stopping after one that ignores its parents).
  struct Effect {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect On(const GameObject& object);

 private:
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace sh
