#pragma once
// An on/off control: a click flips it and raises onValueChanged; its graphic (a check mark) shows
// while it is on.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace sh {

class Toggle : public Selectable, public PointerClickHandler {
  SH_CLASS(Toggle, Selectable)

 public:
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Raises onValueChanged when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void ApplyLook() override;
  void OnPointerClick(const PointerEvent& event) override;

 private:
  bool isOn_ = false;
  Ref<Graphic> graphic_;
};

}  // namespace sh
