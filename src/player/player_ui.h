#pragma once
// The local player's HUD, on the owning peer only (other peers' copies of a player remove it): it
// aims through the centre of the screen, names what it hits and offers the one action that fits
// (use a door or switch, pick up a tool, a monitor's window), shows the use and drop buttons while a
// tool is held (keys F and Q do the same), opens the journal and the settings, and plays the panic
// pulse of a hunt and short messages on the task line.

#include <string>

#include "core/game_types.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class Inventory;
class InteractableObject;
class NetworkedInteractableObject;
class PlayerBehaviour;
class ToolItem;
class WindowsManager;

class PlayerUI : public sh::Behaviour {
  SH_CLASS(PlayerUI, sh::Behaviour)

  // Injected.
  sh::Ref<WindowsManager> windowsManager;

  // Authored.
  sh::Ref<sh::Transform> taskViewPosition;  // the task line's resting place
  sh::Ref<sh::Text> taskView;               // the task line, also the temporary messages
  sh::Ref<sh::Text> extraPrompts;           // the prompt line
  sh::Ref<sh::Button> flashLightButton;
  sh::Ref<sh::Button> settingsButton;
  sh::Ref<sh::Button> dashBoardButton;
  sh::Ref<sh::Button> actionButton;
  sh::Ref<sh::Button> useButton;
  sh::Ref<sh::Button> dropButton;
  sh::Ref<sh::GameObject> tutorialCursor;  // the tutorial's pointer
  sh::Ref<sh::GameObject> phraseContainer;
  sh::Ref<sh::GameObject> tutorialBackground;
  sh::Ref<sh::Text> objectNameText;   // what the aim rests on
  sh::Ref<sh::GameObject> objectNamePlate;  // optional dark plate behind the name, shown with one
  sh::Ref<sh::GameObject> playerUI;   // the HUD's root
  sh::Ref<sh::GameObject> panicHole;  // the full-screen panic overlay
  sh::Ref<Inventory> inventory;
  sh::Ref<sh::Camera> camera;
  float interactRange = 2.5f;
  sh::Ref<sh::GameObject> cursor;
  sh::Ref<sh::GameObject> cursorBlocked;
  sh::Ref<sh::GameObject> joystick;
  sh::Ref<PlayerBehaviour> playerBehaviour;

  sh::Ref<ToolItem> focusedTool;  // the tool under the aim this frame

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
  // Drops the held tool; the use and drop buttons go once it is dropped.
  void DropTool();
  // `message` on the task line for `duration` seconds.
  void ShowTemporaryMessage(const std::string& message, float duration);
  // The camera configuration's answer: "Secret Room Opened" for 3 s, else "Unsuccessful configuration"
  // for 2 s.
  void HandleConfigurationResult(bool isSuccess);

 protected:
  // The aim, every frame once Init has run.
  void LateUpdate() override;

 private:
  sh::Routine IPanic();
  sh::Routine ITemporaryMessage(std::string message, float duration);
  void Aim();
  void PickUp();
  void ShowToolButtons(bool shown);
  void SetPanicAlpha(float alpha);
  void OpenWindow(WindowType type);

  sh::RoutineHandle panic_;
  bool initialized_ = false;
  sh::Random pulse_{0x9a41c5u};  // the pulse's own draws: the runtime's must agree between peers
};
