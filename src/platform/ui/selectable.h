#pragma once
// The base of the controls a player presses (buttons, toggles, sliders, text fields): whether it is
// interactable (its own flag and every canvas group above it), and its looks for the normal,
// highlighted (the mouse over it), pressed and disabled states, shown as a colour tint on its target
// graphic, as sprites swapped on it, or as child objects switched on and off.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace sh {

enum class SelectableTransition { None, ColorTint, SpriteSwap, ObjectSwap };
enum class SelectableState { Normal, Highlighted, Pressed, Disabled };

template <>
struct EnumNames<SelectableTransition> {
  static constexpr std::array names{"None", "ColorTint", "SpriteSwap", "ObjectSwap"};
};

class Selectable : public Behaviour,
                   public PointerPressHandler,
                   public PointerReleaseHandler,
                   public PointerHoverHandler {
  SH_CLASS(Selectable, Behaviour)

 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Its own flag, every canvas group above it, and active and enabled.
  bool IsInteractable() const;
  SelectableState State() const;
  Graphic* TargetGraphic() const;

  // UI system: shows the look of the current state.
  virtual void ApplyLook();

  void OnPointerPress(const PointerEvent& event) override;
  void OnPointerRelease(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 protected:
  void OnDisable() override;
  bool IsPressed() const { return pressed_; }

 private:
  bool interactable_ = true;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  Ref<Graphic> targetGraphic_;
  Color normalColor_{1.f};
  Color highlightedColor_{0.96f, 0.96f, 0.96f, 1.f};
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Texture> highlightedSprite_;
  Ref<Texture> pressedSprite_;
  Ref<Texture> disabledSprite_;
  Ref<GameObject> normalObject_;
  Ref<GameObject> highlightedObject_;
  Ref<GameObject> pressedObject_;
  Ref<GameObject> disabledObject_;

  bool pressed_ = false;
  bool hovered_ = false;
  bool normalSpriteKnown_ = false;
  Ref<Texture> normalSprite_;
};

}  // namespace sh
