#include "player/player_ui.h"

#include "core/audio_manager.h"
#include "core/windows_manager.h"
#include "platform/core/runtime.h"
#include "player/player_behaviour.h"

SH_DESCRIBE(PlayerUI) {
  SH_INJECT(windowsManager);
  SH_FIELD(flashLightButton);
  SH_FIELD(settingsButton);
  SH_FIELD(dashBoardButton);
  SH_FIELD(actionButton);
  SH_FIELD(useButton);
  SH_FIELD(dropButton);
  SH_FIELD(phraseContainer);
  SH_FIELD(playerUI);
  SH_FIELD(panicHole);
  SH_FIELD(camera);
  SH_FIELD(cursor);
  SH_FIELD(cursorBlocked);
  SH_FIELD(joystick);
  SH_FIELD(playerBehaviour);
}

namespace {
void Show(const sh::Ref<sh::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void Show(const sh::Ref<sh::Button>& button, bool shown) {
  if (button) button->GetGameObject().SetActive(shown);
}
}  // namespace

void PlayerUI::Init() {
  if (panicHole) {
    panicHoleCanvasGroup = panicHole->GetComponent<sh::CanvasGroup>();
    panicHole->SetActive(false);
  }
  if (camera) audioSource = camera->GetComponent<sh::AudioSource>();
  if (flashLightButton) {
    flashLightButton->onClick.Add(this, [this] {
      if (playerBehaviour) playerBehaviour->SetFlashLight();
    });
  }
  if (dashBoardButton) dashBoardButton->onClick.Add(this, [this] { OpenWindow(WindowType::Dashboard); });
  if (settingsButton) settingsButton->onClick.Add(this, [this] { OpenWindow(WindowType::SettingsWindow); });
  Show(useButton, false);
  Show(dropButton, false);
  Show(joystick, true);
  Show(cursorBlocked, false);
}

void PlayerUI::OpenWindow(WindowType type) {
  if (!windowsManager) {
    GetRuntime().Log().Error("WindowsManager is not assigned.");
    return;
  }
  windowsManager->Open(type);
}

void PlayerUI::SetUIEnabled(bool enabled) { Show(playerUI, enabled); }

void PlayerUI::DisableUIElements() {
  Show(dashBoardButton, false);
  Show(phraseContainer, false);
  Show(flashLightButton, false);
  Show(cursor, false);
  Show(cursorBlocked, false);
  Show(useButton, false);
  Show(dropButton, false);
  Show(actionButton, false);
  if (playerBehaviour) playerBehaviour->DisableFlashLight();
}

void PlayerUI::DoPanic() {
  if (panic_) StopRoutine(panic_);  // one pulse at a time
  if (AudioManager* audio = AudioManager::instance(GetRuntime()); audio && audioSource) {
    audio->PlaySound(Sound::Heartbeat, *audioSource);
    audio->PlaySound(Sound::Player_panick, *audioSource);
  }
  panic_ = StartRoutine(IPanic());
}

sh::Routine PlayerUI::IPanic() {
  SetPanicAlpha(0.f);
  if (panicHole) panicHole->SetActive(true);
  co_await sh::WaitSeconds(0.1f);
  const sh::GameTime& time = GetRuntime().Time();
  for (;;) {
    for (float alpha = 0.f; alpha <= 1.f; alpha += time.DeltaTime() * static_cast<float>(pulse_.RangeInclusive(2, 5))) {
      SetPanicAlpha(alpha);
      co_await sh::NextFrame();
    }
    SetPanicAlpha(1.f);
    for (float alpha = 1.f; alpha >= 0.f; alpha -= time.DeltaTime() * static_cast<float>(pulse_.RangeInclusive(2, 5))) {
      SetPanicAlpha(alpha);
      co_await sh::NextFrame();
    }
    SetPanicAlpha(0.f);
    co_await sh::WaitSeconds(0.1f);
  }
}

void PlayerUI::SetPanicAlpha(float alpha) {
  if (panicHoleCanvasGroup) panicHoleCanvasGroup->SetAlpha(alpha);
}

void PlayerUI::StopPanic() {
  GetRuntime().Log().Info("Stop panic");
  if (audioSource) audioSource->Stop();
  if (!panicHole || !panicHole->ActiveSelf()) return;
  StartRoutine([this]() -> sh::Routine {
    co_await sh::WaitUntil([this] { return !panicHoleCanvasGroup || panicHoleCanvasGroup->Alpha() == 0.f; });
    StopAllRoutines();
  });
}
