/*
 * Keeps an on/off state behind a button: a press flips it, redraws the picture and then raises
 * onToggled, while SetToggle redraws without telling listeners.
 */
#include "player/swap_icon.h"

#include "core/audio_manager.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"

SH_DESCRIBE(SwapIcon) {
  SH_FIELD(defaultSprite);
  SH_FIELD(toggledSprite);
  SH_FIELD(button);
  SH_FIELD(outputTarget);
}

void SwapIcon::Awake() {
  if (AudioManager* audio = AudioManager::instance(GetRuntime())) {
    isToggled = outputTarget == "SFX" ? audio->isSFXOn() : audio->isMusicOn();
  }
  if (button) button->onClick.Add(this, [this] { Toggle(); });
}

void SwapIcon::Toggle() {
  isToggled = !isToggled;
  ShowSprite();
  onToggled.Invoke(isToggled);
}

void SwapIcon::SetToggle(bool toggle) {
  isToggled = toggle;
  ShowSprite();
}

// The button's target graphic is preferred; if it is no UiImage, the one on the button's object
// serves. True shows defaultSprite.
void SwapIcon::ShowSprite() {
  sh::UiImage* image = button ? dynamic_cast<sh::UiImage*>(button->TargetGraphic()) : nullptr;
  if (!image && button) image = button->GetComponent<sh::UiImage>();
  if (image) image->SetSprite(isToggled ? defaultSprite.Get() : toggledSprite.Get());
}
