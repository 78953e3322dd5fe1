#pragma once
// A desktop key for an on-screen control, so every menu works with the keyboard as well as with
// touches and the mouse: the key clicks its button or toggle, or moves its slider by `sliderStep`.
// It acts only while the control is shown, interactable and on top at its centre (a window opened
// over it takes the key away), and while a text field has the focus only when `whileTyping` (keys
// that type nothing: the arrows, Escape).

#include <string>

#include "platform/core/behaviour.h"
#include "platform/input/input.h"
#include "platform/ui/selectable.h"

class KeyShortcut : public sh::Behaviour {
  SH_CLASS(KeyShortcut, sh::Behaviour)

  // Authored: a key's name ("Enter", "Escape", "Left", "S", "F2", ...) and the control it works.
  std::string key;
  sh::Ref<sh::Selectable> target;
  float sliderStep = 1.f;
  bool whileTyping = false;

  // The key a name stands for; Key::Unknown for a name no key has.
  static sh::Key KeyNamed(std::string_view name);
  // Works the control as a press of the key does, when it may; true when it did.
  bool Activate();

 protected:
  void Update() override;

 private:
  bool OnTop() const;
};
