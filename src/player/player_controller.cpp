#include "player/player_controller.h"

#include <algorithm>
#include <cmath>

#include "core/windows_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs_store.h"

SH_DESCRIBE(PlayerController) {
  SH_INJECT(windowsManager);
  SH_INJECT(saveManager);
  SH_FIELD(head);
  SH_FIELD(joystick);
  SH_FIELD(speed);
  SH_FIELD(interactRange);
}

namespace {
// Euler angles read back in [0, 360): a head tilted up by 10 degrees reads 350. The controller
// works in -180..180, or its pitch clamp would snap that head to 85 (looking down).
float Signed(float degrees) {
  const float a = std::fmod(degrees + 180.f, 360.f);
  return (a < 0.f ? a + 360.f : a) - 180.f;
}
}  // namespace

void PlayerController::Init() {
  sh::Runtime& runtime = GetRuntime();
  ReadSensitivity();
  sh::Input::Of(runtime).SetCursorLocked(true);
  characterController_ = GetComponent<sh::CharacterController>();
  if (!characterController_) runtime.Log().Warning("PlayerController '{0}' has no CharacterController; it cannot walk", Name());
  const sh::Transform* eye = head ? head.Get() : &GetTransform();
  Yrotation = targetYrotation = Signed(eye->EulerAngles().x);
  Xrotation = targetXrotation = Signed(GetTransform().EulerAngles().y);
  hasTouch_ = false;
  isInitted_ = true;
}

void PlayerController::ReadSensitivity() {
  if (saveManager) {
    sensitivity = saveManager->GetSensitivity();
    return;
  }
  sh::PrefsStore* prefs = sh::PrefsStore::Of(GetRuntime());
  sensitivity = prefs ? prefs->GetInt(SaveManager::sensitivityKey, kDefaultSensitivity) : kDefaultSensitivity;
}

void PlayerController::Update() {
  if (!isInitted_) return;
  const float dt = GetRuntime().Time().DeltaTime();
  Walk(dt);
  if (AnyWindowOpen()) {  // no looking around while a window is open
    windowWasOpen_ = true;
    return;
  }
  if (windowWasOpen_) LookAgain();
  const sh::Input& input = sh::Input::Of(GetRuntime());
  Look(input, dt);
  if (input.TouchCount() == 0) return;  // the smoothing waits while no finger is down
  const float follow = std::min(20.f * dt, 1.f);
  Yrotation += (targetYrotation - Yrotation) * follow;
  Xrotation += (targetXrotation - Xrotation) * follow;
  Face();
}

// The settings window may have moved the sensitivity, and a finger that moved or lifted while the
// window was open is followed afresh, or the view would jump by everything it missed.
void PlayerController::LookAgain() {
  windowWasOpen_ = false;
  ReadSensitivity();
  hasTouch_ = false;
}

bool PlayerController::AnyWindowOpen() const {
  if (!windowsManager) return false;
  for (const sh::Ref<Window>& window : windowsManager->windows())
    if (window) return true;
  return false;
}

void PlayerController::Walk(float dt) {
  if (!characterController_) return;
  const glm::vec2 stick = joystick ? joystick->Direction() : sh::Input::Of(GetRuntime()).MoveAxis();
  const sh::Transform& body = GetTransform();
  const glm::vec3 velocity = (body.Forward() * stick.y + body.Right() * stick.x) * speed;
  characterController_->Move(velocity * dt);
  characterController_->Move(sh::Physics::Of(GetRuntime()).Gravity() * dt);  // a constant fall
}

void PlayerController::Look(const sh::Input& input, float dt) {
  for (const sh::Touch& touch : input.Touches()) {
    if (touch.fingerId == sh::DesktopControls::kLookFingerId) {
      // The mouse: degrees per pixel, now, whatever the frame rate. Mouse up (y down) looks up.
      if (touch.phase != sh::TouchPhase::Moved) continue;
      const float scale = kMouseDegreesPerPixel * static_cast<float>(sensitivity);
      targetXrotation += touch.deltaPosition.x * scale;
      targetYrotation = std::clamp(targetYrotation + touch.deltaPosition.y * scale, -kPitchLimit, kPitchLimit);
      Xrotation = targetXrotation;
      Yrotation = targetYrotation;
      continue;
    }
    if (touch.position.x < kLookLineX) continue;
    switch (touch.phase) {
      case sh::TouchPhase::Began:
        currentTouch_ = touch;
        hasTouch_ = true;
        break;
      case sh::TouchPhase::Moved: {
        // A finger followed afresh moves on from where it was the frame before.
        const glm::vec2 from = hasTouch_ ? currentTouch_.position : touch.position - touch.deltaPosition;
        const float scale = dt * static_cast<float>(sensitivity);
        targetXrotation += (touch.position.x - from.x) * scale;
        // Window pixels run down: a drag up (y falling) lowers the pitch, which looks up.
        targetYrotation = std::clamp(targetYrotation + (touch.position.y - from.y) * scale, -kPitchLimit, kPitchLimit);
        currentTouch_ = touch;
        hasTouch_ = true;
        break;
      }
      case sh::TouchPhase::Ended:
        hasTouch_ = false;
        break;
      case sh::TouchPhase::Stationary:
      case sh::TouchPhase::Canceled:
        break;
    }
  }
}

void PlayerController::Face() {
  GetTransform().SetEulerAngles({0.f, Xrotation, 0.f});
  if (head) head->SetLocalEulerAngles({Yrotation, 0.f, 0.f});
}
