#pragma once
// The local player's HUD, on the owning peer only (other peers' copies of a player remove it). This
// part holds what the player behaviour drives: showing and hiding the HUD, the controls a dead
// player loses, the flash-light and journal buttons, and the panic pulse of a hunt. Aiming, the
// action, use and drop buttons and the messages come with the HUD's own work.

#include "core/game_types.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

class PlayerBehaviour;
class WindowsManager;

class PlayerUI : public sh::Behaviour {
  SH_CLASS(PlayerUI, sh::Behaviour)

  // Injected.
  sh::Ref<WindowsManager> windowsManager;

  // Authored.
  sh::Ref<sh::Button> flashLightButton;
  sh::Ref<sh::Button> settingsButton;
  sh::Ref<sh::Button> dashBoardButton;
  sh::Ref<sh::Button> actionButton;
  sh::Ref<sh::Button> useButton;
  sh::Ref<sh::Button> dropButton;
  sh::Ref<sh::GameObject> phraseContainer;
  sh::Ref<sh::GameObject> playerUI;   // the HUD's root
  sh::Ref<sh::GameObject> panicHole;  // the full-screen panic overlay
  sh::Ref<sh::Camera> camera;
  sh::Ref<sh::GameObject> cursor;
  sh::Ref<sh::GameObject> cursorBlocked;
  sh::Ref<sh::GameObject> joystick;
  sh::Ref<PlayerBehaviour> playerBehaviour;

  sh::Ref<sh::CanvasGroup> panicHoleCanvasGroup;
  sh::Ref<sh::AudioSource> audioSource;  // the camera's

  // Hides the panic overlay, takes the camera's audio source, binds the buttons, hides the use and
  // drop buttons and the blocked cursor, shows the joystick.
  void Init();
  void SetUIEnabled(bool enabled);
  // A dead player's HUD: no journal, phrases, flash light, cursors or tool buttons; the joystick stays.
  void DisableUIElements();
  // The heartbeat and the pulsing overlay, until StopPanic.
  void DoPanic();
  // Stops the sound; the pulse ends when the overlay is next fully clear.
  void StopPanic();
  bool IsPanicking() const { return static_cast<bool>(panic_); }

 private:
  sh::Routine IPanic();
  void SetPanicAlpha(float alpha);
  void OpenWindow(WindowType type);

  sh::RoutineHandle panic_;
  sh::Random pulse_{0x9a41c5u};  // the pulse's own draws: the runtime's must agree between peers
};
