/*
 * Turns interactability and two pointer flags into one of four states, and shows that state
 * through the chosen transition. The pointer handlers only record pressed_ and hovered_; the look
 * follows when the UI system calls ApplyLook after it has routed the events. SelectableState's
 * values index the tables in ApplyLook, so the enum and the tables must keep the same order.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace sh {

SH_DESCRIBE(Selectable) {
  d.Field("interactable", &Selectable::interactable_);
  d.Field("transition", &Selectable::transition_);
  d.Field("targetGraphic", &Selectable::targetGraphic_);
  d.Field("normalColor", &Selectable::normalColor_);
  d.Field("highlightedColor", &Selectable::highlightedColor_);
  d.Field("pressedColor", &Selectable::pressedColor_);
  d.Field("disabledColor", &Selectable::disabledColor_);
  d.Field("highlightedSprite", &Selectable::highlightedSprite_);
  d.Field("pressedSprite", &Selectable::pressedSprite_);
  d.Field("disabledSprite", &Selectable::disabledSprite_);
  d.Field("normalObject", &Selectable::normalObject_);
  d.Field("highlightedObject", &Selectable::highlightedObject_);
  d.Field("pressedObject", &Selectable::pressedObject_);
  d.Field("disabledObject", &Selectable::disabledObject_);
}

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressed_ = false;  // a press in progress no longer counts
  ApplyLook();
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::On(GetGameObject()).interactable;
}

SelectableState Selectable::State() const {
  // The order of the tests is the priority: disabled hides a press, and a press hides the hover.
  if (!IsInteractable()) return SelectableState::Disabled;
  if (pressed_) return SelectableState::Pressed;
  if (hovered_) return SelectableState::Highlighted;
  return SelectableState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic_.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::ApplyLook() {
  const SelectableState state = State();
  Graphic* target = TargetGraphic();
  switch (transition_) {
    case SelectableTransition::None: break;
    case SelectableTransition::ColorTint: {
      if (!target) break;
      const Color tints[] = {normalColor_, highlightedColor_, pressedColor_, disabledColor_};
      target->SetTint(tints[static_cast<int>(state)]);
      break;
    }
    case SelectableTransition::SpriteSwap: {
      auto* image = dynamic_cast<UiImage*>(target);
      if (!image) break;
      // Read once, before the first swap. Later the image may be showing a swapped sprite, which
      // would then be taken for the normal one.
      if (!normalSpriteKnown_) {
        normalSprite_ = image->Sprite();
        normalSpriteKnown_ = true;
      }
      Texture* sprites[] = {normalSprite_.Get(), highlightedSprite_.Get(), pressedSprite_.Get(),
                            disabledSprite_.Get()};
      Texture* wanted = sprites[static_cast<int>(state)];
      image->SetSprite(wanted ? wanted : normalSprite_.Get());
      break;
    }
    case SelectableTransition::ObjectSwap: {
      GameObject* objects[] = {normalObject_.Get(), highlightedObject_.Get(), pressedObject_.Get(),
                               disabledObject_.Get()};
      GameObject* shown = objects[static_cast<int>(state)];
      // A state without an object shows the normal one. If that is unset too, shown stays null and
      // the objects that are set are switched off.
      if (!shown) shown = objects[0];
      // Compares objects, not slots, so one object used for two states stays on in both.
      for (GameObject* o : objects)
        if (o && o->ActiveSelf() != (o == shown)) o->SetActive(o == shown);
      break;
    }
  }
}

void Selectable::OnPointerPress(const PointerEvent&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerRelease(const PointerEvent&) { pressed_ = false; }
// Recorded even while not interactable, so the highlight is right once the control becomes
// interactable under a resting mouse.
void Selectable::OnPointerEnter(const PointerEvent&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEvent&) { hovered_ = false; }

// The UI system delivers events to active, enabled components only, so a release or exit could be
// missed while disabled. Clearing both flags keeps the control from coming back pressed or
// highlighted.
void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
}

}  // namespace sh
