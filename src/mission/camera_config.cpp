/*
 * Runs the tuning window on top of the collector, which holds the values and the attempt count.
 * Show fills the wheels, texts and wave from it and picks the face to display. A wheel's change
 * then passes through SaveAmplitude or SaveFrequency to the wave, the collector and the text, so
 * confirming needs no values of its own. The camera's audio source is turned down while the window
 * is open, and both ways of closing set it to full volume.
 */
#include "mission/camera_config.h"

#include "ghost/ghost_sync.h"
#include "mission/config_wheel.h"
#include "mission/game_data_collector.h"
#include "mission/wave_graphic.h"
#include "platform/core/format.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "player/player_ui.h"

SH_DESCRIBE(CameraConfig) {
  SH_INJECT(gameDataCollector);
  SH_FIELD(configButton);
  SH_FIELD(attemptsText);
  SH_FIELD(overAttemptsText);
  SH_FIELD(successfulConfigText);
  SH_FIELD(amplitudeWheel);
  SH_FIELD(frequencyWheel);
  SH_FIELD(amplitudeText);
  SH_FIELD(frequencyText);
  SH_FIELD(graphicObject);
  SH_FIELD(successSound);
  SH_FIELD(amplitudeCoef);
}

namespace {
// Game objects are switched directly; the template below takes components and switches the object
// they sit on. Both skip an empty reference, so a window may leave parts unassigned.
void SetShown(const sh::Ref<sh::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <typename T>
void SetShown(const sh::Ref<T>& component, bool shown) {
  if (component) component->GetGameObject().SetActive(shown);
}
void SetText(const sh::Ref<sh::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}
}  // namespace

void CameraConfig::Show(const std::any& data) {
  Window::Show(data);
  if (sh::Camera* camera = sh::Camera::Main(GetRuntime())) audioSource = camera->GetComponent<sh::AudioSource>();
  // Must follow the lookup of audioSource, as SetAudioVolume does nothing without one. The earlier
  // volume is not remembered: closing sets 1.
  SetAudioVolume(0.35f);
  if (graphicObject) graphic = graphicObject->GetComponent<WaveGraphic>();
  // The scene search is a fallback for when nothing was injected. If it fails too, the wheels,
  // texts and faces stay as they are.
  if (!gameDataCollector) gameDataCollector = GetScene().FindObjectOfType<GameDataCollector>();
  if (!gameDataCollector) {
    GetRuntime().Log().Error("GameDataCollector not found in the scene.");
    return;
  }
  const float amplitude = gameDataCollector->ghostAmplitude();
  const float frequency = gameDataCollector->ghostFrequency();
  if (amplitudeWheel) {
    amplitudeWheel->Init(audioSource.Get(), amplitude);
    // Init stores the value without raising onValueChanged, so opening the window writes nothing
    // back to the collector; only a drag does.
    amplitudeWheel->onValueChanged.AddListener(this, &CameraConfig::SaveAmplitude);
  }
  if (frequencyWheel) {
    frequencyWheel->Init(audioSource.Get(), frequency);
    frequencyWheel->onValueChanged.AddListener(this, &CameraConfig::SaveFrequency);
  }
  SetText(amplitudeText, sh::Format("Amplitude: {0}", amplitude));
  SetText(frequencyText, sh::Format("Frequency: {0}", frequency));
  if (graphic) {
    // Only the amplitude is scaled for the wave: with the default coefficient of 0.005, an
    // amplitude of 60 is drawn as 0.3. The text and the collector keep the 60.
    graphic->SetFloat("amplitude", amplitudeCoef * amplitude);
    graphic->SetFloat("frequency", frequency);
  }

  // Tested before the attempt count, so a match on the second attempt shows the success face and
  // not the spent one.
  if (gameDataCollector->CanKillGhost()) {  // already tuned
    SetShown(attemptsText, false);
    SetShown(amplitudeWheel, false);
    SetShown(frequencyWheel, false);
    SetShown(overAttemptsText, false);
    SetShown(successfulConfigText, true);
    SetShown(configButton, false);
  } else if (gameDataCollector->ConfigAttempts() > 1) {  // both attempts spent
    SetShown(configButton, false);
    SetShown(amplitudeWheel, false);
    SetShown(frequencyWheel, false);
    SetShown(attemptsText, false);
    SetShown(overAttemptsText, true);
    SetShown(successfulConfigText, false);
  } else {
    SetShown(configButton, true);
    if (configButton) configButton->onClick.AddListener(this, &CameraConfig::ConfigAndClose);
    // Counts attempts spent, not left: "0/2" at first, "1/2" after one miss.
    SetText(attemptsText, sh::Format("{0}/2", gameDataCollector->ConfigAttempts()));
    SetShown(overAttemptsText, false);
    SetShown(successfulConfigText, false);
  }
}

void CameraConfig::SaveAmplitude(float value) {
  if (graphic) graphic->SetFloat("amplitude", amplitudeCoef * value);
  if (gameDataCollector) gameDataCollector->UpdateAmplitude(value);
  SetText(amplitudeText, sh::Format("Amplitude: {0}", value));
}

void CameraConfig::SaveFrequency(float value) {
  if (graphic) graphic->SetFloat("frequency", value);
  if (gameDataCollector) gameDataCollector->UpdateFrequency(value);
  SetText(frequencyText, sh::Format("Frequency: {0}", value));
}

void CameraConfig::ConfigAndClose() {
  if (confirmed_) return;  // a second press before the window is gone spends nothing
  confirmed_ = true;
  bool isSuccess = false;
  if (gameDataCollector) {
    // The attempt is counted whether or not the values match. A second miss brings the count to 2,
    // and the next Show then hides the wheels and the button.
    gameDataCollector->SetConfigAttempts(gameDataCollector->ConfigAttempts() + 1);
    isSuccess = gameDataCollector->CanKillGhost();
  }
  if (isSuccess) {
    if (GhostSync* sync = GetScene().FindObjectOfType<GhostSync>()) {
      sync->RequestChangeToSecretRoomState();
      sync->TriggerSuccessConfigSound();
    }
  }
  // The HUD hears of a miss as well as a match.
  if (PlayerUI* hud = GetScene().FindObjectOfType<PlayerUI>()) hud->HandleConfigurationResult(isSuccess);
  // The base Close is called below, not this class's own, so the volume has to be restored here
  // too.
  SetAudioVolume(1.f);
  Window::Close();
}

void CameraConfig::Close() {
  SetAudioVolume(1.f);
  Window::Close();
}

void CameraConfig::SetAudioVolume(float volume) {
  if (audioSource) audioSource->volume = volume;
}
