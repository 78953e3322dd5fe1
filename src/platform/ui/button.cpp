/*
 * Passes a click on to the listeners if the button is interactable at that moment.
 */
#include "platform/ui/button.h"

namespace sh {

SH_DESCRIBE(Button) {}

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace sh
