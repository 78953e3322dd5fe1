/*
 * Drives a two-use door panel as a small state machine. Action turns a use away while the panel is
 * locked, otherwise it starts the door sequence. The sequence, not Action, raises useCount and
 * sets cooldown, and both the lock and the displayed name are worked out from those two values.
 */
#include "ending/leave_game.h"

#include "core/windows_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(LeaveGame) {
  SH_FIELD(truckAudioSource);
  SH_FIELD(truckDoor);
  SH_FIELD(truckDoorMirrored);
  SH_FIELD(enterBlockCollider);
}

namespace {
// Normalised interpolation along the shorter way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
  // A quaternion and its negative are the same rotation; a negative dot product means the blend
  // would take the long way round, so one end is flipped.
  if (glm::dot(from, to) < 0.f) to = -to;
  return glm::normalize(from * (1.f - t) + to * t);
}

glm::quat LocalRotation(const sh::Ref<sh::GameObject>& door) {
  return door ? door->GetTransform().LocalRotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
}
}  // namespace

void LeaveGame::Start() {
  InteractableObject::Start();
  windowsManager = GetScene().FindObjectOfType<WindowsManager>();
  sh::Log& log = GetRuntime().Log();
  log.Info("Truck Door Assigned: {0}", static_cast<bool>(truckDoor));
  log.Info("Truck Door Mirrored Assigned: {0}", static_cast<bool>(truckDoorMirrored));
}

// The count reaches 2 as the second sequence begins and nothing here lowers it, so the panel stays
// locked from then on.
bool LeaveGame::isLocked() const { return InteractableObject::isLocked() || cooldown || useCount == 2; }

std::string LeaveGame::objectName() const {
  const std::string panel = useCount == 0 ? "Start game panel" : "End game panel";
  return isLocked() ? panel + " locked" : panel;
}

void LeaveGame::Action(bool ghost) {
  (void)ghost;
  GetRuntime().Log().Info("Action triggered. isLocked: {0}, useCount: {1}, cooldown: {2}", isLocked(), useCount,
                          cooldown);
  if (isLocked()) return;
  PlayAtSource(Sound::Truck_door_panel);
  onTogled.Raise();
  if (sequence_) StopRoutine(sequence_);
  sequence_ = StartRoutine(IDoorSequence());
}

sh::Routine LeaveGame::IDoorSequence() {
  sh::Log& log = GetRuntime().Log();
  log.Info("Truck door sequence started");
  cooldown = true;
  ++useCount;
  PlayAtSource(Sound::Truck_Doors);
  const bool leaving = useCount == 2;
  if (leaving && truckAudioSource) truckAudioSource->Play();
  // The barrier is off after the first use and on from the start of the second, before the doors
  // have moved.
  if (enterBlockCollider) enterBlockCollider->SetActive(leaving);

  const glm::quat startDoor = LocalRotation(truckDoor);
  const glm::quat startMirrored = LocalRotation(truckDoorMirrored);
  const glm::quat closed(1.f, 0.f, 0.f, 0.f);
  const glm::vec3 up(0.f, 1.f, 0.f);
  const glm::quat targetDoor = useCount == 1 ? glm::angleAxis(glm::radians(kOpenAngle), up) : closed;
  const glm::quat targetMirrored = useCount == 1 ? glm::angleAxis(glm::radians(-kOpenAngle), up) : closed;
  // Half the frame's time a frame: the doors take two seconds.
  for (float i = 0.f; i <= 1.f; i += GetRuntime().Time().DeltaTime() * 0.5f) {
    SetDoors(Nlerp(startDoor, targetDoor, i), Nlerp(startMirrored, targetMirrored, i));
    co_await sh::NextFrame();
  }
  // The loop usually steps past 1 without landing on it, so the exact end pose is set here.
  SetDoors(targetDoor, targetMirrored);
  // The lock outlasts the movement: two seconds of doors plus this pause keep the panel locked for
  // about five seconds after the first use.
  co_await sh::WaitRealSeconds(kPauseSeconds);

  if (useCount == 2) {
    if (windowsManager) {
      windowsManager->Open(WindowType::MissionResults);
    } else {
      log.Error("WindowsManager is not assigned.");
    }
  }
  cooldown = false;
  log.Info("Truck door sequence ended");
}

void LeaveGame::SetDoors(const glm::quat& door, const glm::quat& mirrored) {
  if (truckDoor) truckDoor->GetTransform().SetLocalRotation(door);
  if (truckDoorMirrored) truckDoorMirrored->GetTransform().SetLocalRotation(mirrored);
}
