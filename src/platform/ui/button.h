#pragma once
// A button: a press that is released over it clicks it, when it is interactable from the press to
// the release. Window code listens on onClick.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace sh {

class Button : public Selectable, public PointerClickHandler {
  SH_CLASS(Button, Selectable)

 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace sh
