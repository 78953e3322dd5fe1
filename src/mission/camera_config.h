#pragma once
// The camera configuration window (opened from the truck's monitor or by a camera that must be
// tuned): two wheels dial the amplitude and frequency that every peer stores, a wave follows them,
// and the team has two confirmations per mission. It opens on one of three faces: already tuned,
// both attempts spent, or the wheels with the button.

#include <any>

#include "core/window.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class ConfigWheel;
class GameDataCollector;
class WaveGraphic;

class CameraConfig : public Window {
  SH_CLASS(CameraConfig, Window)

  // Injected.
  sh::Ref<GameDataCollector> gameDataCollector;
  // Authored.
  sh::Ref<sh::Button> configButton;
  sh::Ref<sh::Text> attemptsText;
  sh::Ref<sh::GameObject> overAttemptsText;
  sh::Ref<sh::GameObject> successfulConfigText;
  sh::Ref<ConfigWheel> amplitudeWheel;
  sh::Ref<ConfigWheel> frequencyWheel;
  sh::Ref<sh::Text> amplitudeText;
  sh::Ref<sh::Text> frequencyText;
  sh::Ref<sh::GameObject> graphicObject;
  sh::Ref<sh::AudioClip> successSound;  // played by the ghost's side, not here
  // Taken on show.
  sh::Ref<WaveGraphic> graphic;
  sh::Ref<sh::AudioSource> audioSource;  // the scene camera's
  float amplitudeCoef = 0.005f;

  void Show(const std::any& data) override;
  void SaveAmplitude(float value);
  void SaveFrequency(float value);
  // Spends an attempt; a match sends the ghost to its secret room and plays the success sound.
  void ConfigAndClose();
  void Close() override;

 private:
  void SetAudioVolume(float volume);

  bool confirmed_ = false;  // one attempt per window, however often the button is pressed
};
