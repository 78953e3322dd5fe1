/*
 * Fills each control from its stored value when the window is shown, then writes the player's
 * changes straight back. Values go in without notifying, and before the listener is added, so
 * filling a control does not count as a change. A control the prefab leaves unset is skipped.
 * Sound goes through AudioManager, sensitivity through the injected SaveManager, and the desktop
 * settings through short-lived GameSettings objects.
 */
#include "flow/settings_window.h"

#include <cmath>
#include <utility>

#include "core/audio_manager.h"
#include "flow/game_settings.h"
#include "flow/web_page_opener.h"
#include "persistence/save_manager.h"
#include "platform/core/format.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(SettingsWindow) {
  SH_INJECT(saveManager);
  SH_FIELD(music);
  SH_FIELD(sfx);
  SH_FIELD(sensitivitySlider);
  SH_FIELD(sensitivityText);
  SH_FIELD(privacyPolicyButton);
  SH_FIELD(fullscreen);
  SH_FIELD(serverAddress);
}

void SettingsWindow::Show(const std::any& data) {
  Window::Show(data);
  ShowSoundSwitches();
  ShowSensitivity();
  if (privacyPolicyButton) privacyPolicyButton->onClick.Add(this, [this] { OpenPrivacyPolicy(); });
  ShowDesktopSettings();
}

void SettingsWindow::ShowSoundSwitches() {
  AudioManager* audio = AudioManager::instance(GetRuntime());
  if (!audio) GetRuntime().Log().Warning("SettingsWindow: no AudioManager; the sound switches do nothing");
  // One loop serves both switches, and the flag picks the music or the effects call. Without an
  // AudioManager the toggles are greyed out and get no listener.
  for (auto [toggle, isMusic] : {std::pair{music.Get(), true}, std::pair{sfx.Get(), false}}) {
    if (!toggle) continue;
    toggle->SetInteractable(audio != nullptr);
    if (!audio) continue;
    toggle->SetIsOnWithoutNotify(isMusic ? audio->isMusicOn() : audio->isSFXOn());
    toggle->onValueChanged.Add(this, [this, isMusic](bool on) {
      // Looked up again at each change, so the listener keeps no pointer to a manager that may
      // have gone since Show.
      AudioManager* manager = AudioManager::instance(GetRuntime());
      if (manager && isMusic) manager->SetMusicOn(on);
      if (manager && !isMusic) manager->SetSFXOn(on);
    });
  }
}

void SettingsWindow::ShowSensitivity() {
  if (!saveManager) {
    GetRuntime().Log().Error("SettingsWindow '{0}': no SaveManager", Name());
    // Leaves just the sensitivity controls unfilled and unwired; Show goes on with the rest of the
    // window.
    return;
  }
  const int stored = saveManager->GetSensitivity();
  if (sensitivityText) sensitivityText->SetText(std::to_string(stored));
  if (!sensitivitySlider) return;
  sensitivitySlider->SetValueWithoutNotify(static_cast<float>(stored));
  sensitivitySlider->onValueChanged.Add(this, [this](float value) { SaveSensivity(value); });
}

void SettingsWindow::SaveSensivity(float value) {
  if (sensitivityText) sensitivityText->SetText(sh::FormatArgument(value));
  // The label is made from the float while the whole part is stored: at 3.7 the store gets 3, and
  // the next Show starts from 3.
  const int truncated = static_cast<int>(std::trunc(value));
  if (saveManager) saveManager->SaveSensitivity(truncated);
}

void SettingsWindow::OpenPrivacyPolicy() {
  WebPageOpener::Open(GetRuntime(), GameSettings(GetRuntime()).PrivacyPolicyAddress());
}

void SettingsWindow::ShowDesktopSettings() {
  GameSettings settings(GetRuntime());
  if (fullscreen) {
    fullscreen->SetIsOnWithoutNotify(settings.Fullscreen());
    // Makes its own GameSettings, because the local one above is gone by the time the toggle
    // changes.
    fullscreen->onValueChanged.Add(this, [this](bool on) { GameSettings(GetRuntime()).SetFullscreen(on); });
  }
  if (serverAddress) {
    serverAddress->SetTextWithoutNotify(settings.ServerAddress());
    serverAddress->onEndEdit.Add(this, [this](const std::string& typed) { SaveServerAddress(typed); });
  }
}

// A typed address that is no server address is not kept: the field shows the stored one again.
void SettingsWindow::SaveServerAddress(const std::string& typed) {
  GameSettings settings(GetRuntime());
  // The field needs no null test here: this runs from the field's own onEndEdit listener.
  if (!settings.SetServerAddress(typed)) serverAddress->SetTextWithoutNotify(settings.ServerAddress());
}
