#pragma once
// A two-picture toggle button (the settings window's music and sound-effect switches): pressing it
// flips the state, swaps the picture and tells its listeners.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_event.h"

class SwapIcon : public sh::Behaviour {
  SH_CLASS(SwapIcon, sh::Behaviour)

  sh::UiEvent<bool> onToggled;
  // Authored.
  sh::Ref<sh::Texture> defaultSprite;
  sh::Ref<sh::Texture> toggledSprite;
  sh::Ref<sh::Button> button;
  std::string outputTarget;  // "SFX": the sound-effect switch; anything else: the music switch
  bool isToggled = false;

  void Toggle();
  // No event.
  void SetToggle(bool toggle);

 protected:
  // Starts from the audio manager's switch and binds the button.
  void Awake() override;

 private:
  void ShowSprite();
};
