/*
 * Keeps an on/off flag and its graphic in step: a click flips the flag through SetIsOn, which
 * raises the event, and ApplyLook corrects the graphic when they differ.
 */
#include "platform/ui/toggle.h"

namespace sh {

SH_DESCRIBE(Toggle) {
  d.Field("isOn", &Toggle::isOn_);
  d.Field("graphic", &Toggle::graphic_);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (Graphic* g = graphic_.Get()) g->SetEnabled(on);
}

void Toggle::ApplyLook() {
  Selectable::ApplyLook();
  if (Graphic* g = graphic_.Get(); g && g->Enabled() != isOn_) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace sh
