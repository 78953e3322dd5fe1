#pragma once
// The settings window: music and sound effects on or off, the look sensitivity (stored truncated
// towards zero under "Sensitivity"), the privacy policy, and what a desktop player expects besides:
// fullscreen and the room server's address (the local one by default, which this game hosts when
// nobody answers there).

#include <any>

#include "core/window.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

class SaveManager;

class SettingsWindow : public Window {
  SH_CLASS(SettingsWindow, Window)

  // Injected.
  SaveManager* saveManager = nullptr;
  // Authored.
  sh::Ref<sh::Toggle> music;
  sh::Ref<sh::Toggle> sfx;
  sh::Ref<sh::Slider> sensitivitySlider;
  sh::Ref<sh::Text> sensitivityText;
  sh::Ref<sh::Button> privacyPolicyButton;
  sh::Ref<sh::Toggle> fullscreen;
  sh::Ref<sh::InputField> serverAddress;

  void Show(const std::any& data) override;
  // The slider moved: shows its value and stores it truncated towards zero.
  void SaveSensivity(float value);
  void OpenPrivacyPolicy();

 private:
  void ShowSoundSwitches();
  void ShowSensitivity();
  void ShowDesktopSettings();
  void SaveServerAddress(const std::string& typed);
};
