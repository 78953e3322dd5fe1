#pragma once
// The local player's body and eyes. A joystick (or the desktop's WASD through it) walks the body,
// and a constant fall keeps it on the floor; finger drags on the right of the screen (x at least
// 800 px) turn the body and tilt the head, smoothed, the pitch held within -85..85 degrees. While a
// window is open the player still walks but cannot look around.
//
// The desktop's mouse look (Input's look finger) turns the view by so many degrees per pixel of
// mouse motion, scaled by the sensitivity, at once and whatever the frame rate, as a desktop game
// does; it is not held to the 800 px line, since the finger is the mouse's, not a thumb's.

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/joystick.h"

class SaveManager;
class WindowsManager;

class PlayerController : public sh::Behaviour {
  SH_CLASS(PlayerController, sh::Behaviour)

  static constexpr float kLookLineX = 800.f;      // touches left of this never look (the joystick's side)
  static constexpr float kPitchLimit = 85.f;
  static constexpr int kDefaultSensitivity = 5;
  static constexpr float kMouseDegreesPerPixel = 0.022f;  // per unit of sensitivity

  // Injected. Without a window manager nothing blocks looking; without a save manager the
  // sensitivity is read from the "Sensitivity" preference itself.
  sh::Ref<WindowsManager> windowsManager;
  SaveManager* saveManager = nullptr;

  // Authored.
  sh::Ref<sh::Transform> head;
  sh::Ref<sh::Joystick> joystick;  // none: the desktop keys alone walk
  float speed = 2.f;
  float interactRange = 2.f;      // the HUD's (the controller does not use it)

  int sensitivity = kDefaultSensitivity;
  float Yrotation = 0.f;        // head pitch, degrees
  float Xrotation = 0.f;        // body yaw, degrees
  float targetYrotation = 0.f;  // -85..85
  float targetXrotation = 0.f;  // unbounded

  // Reads the saved sensitivity (the "Sensitivity" preference, 5 when absent), confines the cursor,
  // takes the controller, and starts from the head's current pitch and the body's yaw. The
  // sensitivity is read again whenever the last open window closes (the settings may have changed).
  void Init();
  void SetSensitivity(int value) { sensitivity = value; }
  bool IsInitted() const { return isInitted_; }

 protected:
  void Update() override;

 private:
  void ReadSensitivity();
  bool AnyWindowOpen() const;
  void LookAgain();
  void Walk(float dt);
  void Look(const sh::Input& input, float dt);
  void Face();

  sh::Ref<sh::CharacterController> characterController_;
  sh::Touch currentTouch_;
  bool hasTouch_ = false;
  bool isInitted_ = false;
  bool windowWasOpen_ = false;
};
