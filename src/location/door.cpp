/*
 * Moves a door between open and closed, for players and for the ghost. Uses and the ghost's lock
 * both go through Action, which flips isOpened at once and leaves the turning of the hinge to a
 * routine spread over the next frames. isOpened therefore tells where the door is heading, not
 * where it stands. The lock is tested when a swing is asked for, so locking does not halt one
 * under way.
 */
#include "location/door.h"

#include <glm/gtc/quaternion.hpp>

#include "location/system_interactive.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

SH_DESCRIBE(Door) {
  SH_FIELD(isSecretDoor);
  SH_FIELD(animation);
  SH_FIELD(mirror);
  d.Field("isMain", &Door::isMain_);
  SH_FIELD(isWardrobe);
}

namespace {
// The ghost swings a door ten times faster than a player.
constexpr float kGhostSwingSpeed = 10.f;
}  // namespace

std::string Door::objectName() const {
  if (isSecretDoor) return "";
  if (isLocked()) return "Door locked";
  return isOpened ? "Close door" : "Open door";
}

void Door::InformToAct() {
  if (isSecretDoor) return;
  InteractableObject::InformToAct();
}

void Door::Action(bool ghost) {
  GetRuntime().Log().Info("Door Action triggered. isLocked: {0}, isSecretDoor: {1}, isActive: {2}", isLocked(),
                          isSecretDoor, isActive);
  if (isLocked() || (isSecretDoor && !isActive)) return;
  // The running swing has to end first, or two routines would write the same hinge every frame.
  StopRoutine(swing_);
  // ISwing gets the state before the flip below: true means the door was open and now turns to
  // closed.
  swing_ = StartRoutine(ISwing(isOpened, ghost));
  isOpened = !isOpened;
}

void Door::GhostSetLock(bool isLocked) {
  // Closing comes before the lock is set, because Action does nothing on a locked door.
  if (isOpened) Action(true);
  locked = isLocked;
}

void Door::ActivateSecretDoor() {
  if (!isSecretDoor) {
    GetRuntime().Log().Warning("Door '{0}' (id {1}) is not a hidden door and cannot be activated", Name(), id());
    return;
  }
  locked = false;
  isActive = true;
  if (SystemInteractive* system = GetScene().FindObjectOfType<SystemInteractive>()) {
    system->ActivateSecretDoor(id(), true);
  } else {
    GetRuntime().Log().Warning("Door '{0}': no SystemInteractive in the scene; the other peers keep it inactive",
                               Name());
  }
  if (sh::Collider* collider = GetComponent<sh::Collider>()) collider->SetEnabled(false);
}

sh::Routine Door::ISwing(bool wasOpened, bool ghost) {
  sh::Transform& hinge = GetTransform();
  // Starting from the current rotation, not from the open or closed pose, lets a door reversed
  // halfway turn back without a jump.
  const glm::quat start = hinge.LocalRotation();
  const glm::quat end = wasOpened ? glm::quat(1.f, 0.f, 0.f, 0.f)
                                  : sh::math::AngleAxis(mirror ? -90.f : 90.f, glm::vec3(0.f, 1.f, 0.f));
  if (!ghost) PlayAtSource(isWardrobe ? Sound::WardrobeDoor : wasOpened ? Sound::CloseDoor : Sound::OpenDoor);
  const float speed = ghost ? kGhostSwingSpeed : 1.f;
  float t = 0.f;
  while (t <= 1.f) {
    hinge.SetLocalRotation(sh::math::Nlerp(start, end, animation.Evaluate(t)));
    t += GetRuntime().Time().DeltaTime() * speed;
    co_await sh::NextFrame();
  }
  // The loop can leave short of the end: for the ghost, frames of 0.03 s give t = 0, 0.3, 0.6,
  // 0.9, then 1.2 ends it with 0.9 the last progress shown. This line puts the hinge exactly on
  // its target.
  hinge.SetLocalRotation(end);
  if (ghost) PlayAtSource(Sound::GhostCloseDoor);
}
