#include "bot/bot_banisher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot_hands.h"
#include "bot/bot_navigator.h"
#include "bot/bot_perception.h"
#include "core/window.h"
#include "location/door.h"
#include "location/room.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "tools/exorcism_book.h"
#include "tools/photo_camera.h"
#include "tools/tool_item.h"

namespace bot {

namespace {

constexpr float kPickUpReach = 1.1f;
constexpr float kTryEvery = 0.8f;         // seconds between two presses at the same thing
constexpr int kTriesPerThing = 6;
constexpr int kTriesFromAfar = 2;         // then a step nearer
constexpr float kPickUpNear = 0.5f;
constexpr float kSettled = 5.f;           // degrees off the point the look aims for
constexpr float kFarSearch = 250.f;       // metres: the tool is worth a walk to the truck
constexpr float kIntoRoom = 1.f;          // metres inside the hidden door where the bot stands
constexpr float kOutOfRoom = 1.6f;        // metres outside it, to step out to
constexpr float kSettle = 0.6f;           // seconds standing before the book is read
constexpr float kBookLeavesHand = 4.f;    // the book drops 2 s after its use; still held: the tap missed
constexpr float kExorcismWait = 13.f;     // 2 s of reading, 6 of exorcism, the death's start, and slack
constexpr float kWatchFor = 3.5f;         // seconds in the room for a flash: the hunt comes after 8
constexpr float kOutsideFor = 1.6f;       // seconds outside: the ghost's once-a-second check sees the room empty
constexpr float kPhotoReach = 6.5f;       // metres: the camera shows the ghost within 7
constexpr float kPhotoAngle = 45.f;       // degrees off the view: the camera allows 60
constexpr float kDeathWait = 1.5f;        // after a photograph, for the ghost to burst

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.f, v.z}; }

glm::vec3 Middle(const Room& room) { return room.GetTransform().Position() + room.bounds.center; }

// The door's leaf (its first child) stands in the doorway; the hinge is at its side.
glm::vec3 Doorway(const Room& room) {
  const Door* door = room.secretDoor.Get();
  if (!door) return Middle(room);
  const sh::Transform& hinge = door->GetTransform();
  return hinge.ChildCount() > 0 && hinge.GetChild(0) ? hinge.GetChild(0)->Position() : hinge.Position();
}

// From the doorway into the room, on the ground.
glm::vec3 IntoRoom(const Room& room) {
  const glm::vec3 in = Flat(Middle(room) - Doorway(room));
  return glm::length(in) > 1e-3f ? glm::normalize(in) : glm::vec3(0.f, 0.f, 1.f);
}

const char* ToolName(const ToolItem* tool) { return dynamic_cast<const PhotoCamera*>(tool) ? "camera" : "book"; }

}  // namespace

bool BotBanisher::EndsGhost(const ToolItem* tool) {
  return dynamic_cast<const ExorcismBook*>(tool) != nullptr || dynamic_cast<const PhotoCamera*>(tool) != nullptr;
}

ToolItem* BotBanisher::ToolToTake(const BotView& view) const {
  if (EndsGhost(view.held)) return view.held;
  ToolItem* best = nullptr;
  float bestLength = kFarSearch;
  for (const SeenTool& seen : view.tools) {
    if (!seen.tool || seen.locked || !EndsGhost(seen.tool.Get())) continue;
    if (auto* camera = dynamic_cast<PhotoCamera*>(seen.tool.Get());
        camera && static_cast<int>(PhotoCamera::photos(runtime_).size()) >= PhotoCamera::kMaxPhotos)
      continue;  // its counter shows four of four
    const float length = navigator_.PathLength(view.feet, navigator_.OnMesh(seen.position));
    if (length < bestLength) {
      bestLength = length;
      best = seen.tool.Get();
    }
  }
  return best;
}

bool BotBanisher::Wanted(const BotView& view) const {
  return !failed_ && view.alive && view.hiddenRoom && !view.ghostGone && ToolToTake(view);
}

void BotBanisher::Begin() {
  if (used_) ++attempts_;  // a hunt broke the last attempt off
  used_ = false;
  taking_ = nullptr;
  ghostSeenInside_.reset();  // after a hunt the ghost walks to a new place in the room
  Next(Phase::Fetch);
}

void BotBanisher::Next(Phase phase) {
  phase_ = phase;
  phaseTime_ = 0.f;
  tryTime_ = 0.f;
}

void BotBanisher::Fail(const char* why) {
  failed_ = true;
  runtime_.Log().Info("Bot: leaves the ghost be ({0})", why);
}

BotBanisher::Progress BotBanisher::Step(const BotView& view, float dt, Act& act) {
  phaseTime_ += dt;
  if (view.ghostGone) {
    runtime_.Log().Info("Bot: the ghost is gone");
    return Progress::Done;
  }
  if (failed_ || !view.hiddenRoom) return Progress::Failed;
  if (attempts_ >= kAttempts) {
    Fail("it would not die");
    return Progress::Failed;
  }
  if (CloseWindow(view)) return Progress::Going;
  switch (phase_) {
    case Phase::Fetch: Fetch(view, act); break;
    case Phase::GoIn: GoIn(view, act); break;
    case Phase::Read: Read(view, act); break;
    case Phase::Watch: Watch(view, act); break;
    case Phase::StepOut: StepOut(view, act); break;
  }
  return failed_ ? Progress::Failed : Progress::Going;
}

// A window over the game (the camera's configuration opens as it is picked up): closed first.
bool BotBanisher::CloseWindow(const BotView& view) {
  if (view.windows.empty()) return false;
  for (const sh::Button* button : view.windows.back()->GetGameObject().GetComponentsInChildren<sh::Button>()) {
    if (button->GetGameObject().Name().find("Close") == std::string::npos || !button->GetGameObject().ActiveInHierarchy()) continue;
    if (const sh::RectTransform* rect = button->GetComponent<sh::RectTransform>(); rect && !hands_.Tapping()) hands_.TapRect(*rect);
    return true;
  }
  return false;  // nothing to close it by: the errand goes on beneath it
}

void BotBanisher::Fetch(const BotView& view, Act& act) {
  if (EndsGhost(view.held)) {
    runtime_.Log().Info("Bot: takes the {0} to the hidden room", ToolName(view.held));
    Next(Phase::GoIn);
    return;
  }
  if (view.held) {
    act.dropHeld = true;  // one hand: the other tool stays here
    return;
  }
  ToolItem* tool = ToolToTake(view);
  if (!tool) {
    Fail("no book or camera to take");
    return;
  }
  if (tool != taking_) {
    taking_ = tool;
    tryTime_ = 0.f;
    tries_ = 0;
  }
  const glm::vec3 at = tool->GetTransform().Position();
  // Something stands in the way of the aim (an open door): a step nearer, to look down on it.
  const float reach = tries_ >= kTriesFromAfar ? kPickUpNear : kPickUpReach;
  if (glm::length(Flat(at - view.feet)) > reach) {
    act.walkTo = navigator_.OnMesh(at);
    act.within = reach * 0.8f;
    if (GaveUpOn(*act.walkTo)) Fail("cannot reach the tool");
    return;
  }
  act.lookAt = at;
  if (phaseTime_ - tryTime_ < kTryEvery || !Facing(view, at)) return;
  tryTime_ = phaseTime_;
  const ToolItem* aimed = view.aimed ? view.aimed->GetComponentInParent<ToolItem>() : nullptr;
  // An open door between the eye and the tool is swung out of the way.
  if (aimed == tool || (view.aimed && view.aimed->GetComponentInParent<Door>())) act.pressAimed = true;
  if (++tries_ > kTriesPerThing) Fail("cannot take the tool");
}

void BotBanisher::GoIn(const BotView& view, Act& act) {
  const Room& room = *view.hiddenRoom;
  if (!EndsGhost(view.held)) {
    Next(Phase::Fetch);
    return;
  }
  const glm::vec3 inside = Inside(room);
  // With the camera, the doorway will do: the ghost flashes for whoever comes in.
  const bool camera = dynamic_cast<const PhotoCamera*>(view.held) != nullptr;
  const bool in = view.room == &room && (camera || glm::length(Flat(inside - view.feet)) < 0.6f);
  if (!in) {
    act.walkTo = inside;
    act.within = 0.3f;
    if (glm::length(Flat(inside - view.feet)) < 2.5f) act.lookAt = FaceIn(view, room);
    if (GaveUpOn(*act.walkTo)) Fail("cannot reach the hidden room");
    return;
  }
  if (camera) {
    if (rounds_ == 0) runtime_.Log().Info("Bot: in the hidden room with the camera");
    Next(Phase::Watch);
  } else {
    runtime_.Log().Info("Bot: in the hidden room with the book");
    Next(Phase::Read);
  }
}

// The reading takes two seconds; the book then leaves the hand, and the exorcism runs six more.
// Leaving the room breaks it off, so the bot stands still until the ghost bursts.
void BotBanisher::Read(const BotView& view, Act& act) {
  const Room& room = *view.hiddenRoom;
  act.lookAt = FaceIn(view, room);
  if (!used_) {
    if (!dynamic_cast<const ExorcismBook*>(view.held)) {
      Next(Phase::Fetch);
      return;
    }
    if (phaseTime_ < kSettle) return;
    act.useHeld = true;
    used_ = true;
    phaseTime_ = 0.f;
    runtime_.Log().Info("Bot: reads the exorcism book");
    return;
  }
  if (phaseTime_ > kBookLeavesHand && dynamic_cast<const ExorcismBook*>(view.held)) {
    used_ = false;  // the tap did not land: read again
    phaseTime_ = 0.f;
    return;
  }
  if (phaseTime_ > kExorcismWait) {
    ++attempts_;
    used_ = false;
    runtime_.Log().Info("Bot: the exorcism did not take; the book again");
    Next(Phase::Fetch);
  }
}

// The ghost flashes into view as the bot comes in: a photograph while it shows, facing it.
void BotBanisher::Watch(const BotView& view, Act& act) {
  const Room& room = *view.hiddenRoom;
  if (!dynamic_cast<const PhotoCamera*>(view.held)) {
    Next(Phase::Fetch);
    return;
  }
  if (view.ghostVisible && room.Contains(view.ghostAt)) ghostSeenInside_ = view.ghostAt;
  act.lookAt = FaceIn(view, room);
  if (used_) {
    if (phaseTime_ < kDeathWait) return;
    used_ = false;  // the photograph missed it
    phaseTime_ = 0.f;
  }
  if (static_cast<int>(PhotoCamera::photos(runtime_).size()) >= PhotoCamera::kMaxPhotos) {
    Fail("the camera's four photographs are taken");
    return;
  }
  const glm::vec3 chest = view.ghostAt + glm::vec3(0.f, 1.f, 0.f);
  const float off = std::abs(SignedDegrees(HeadingTo(view.eye, chest) - view.yaw));
  if (view.ghostVisible && glm::distance(view.eye, chest) < kPhotoReach && off < kPhotoAngle) {
    act.useHeld = true;
    used_ = true;
    phaseTime_ = 0.f;
    runtime_.Log().Info("Bot: photographs the ghost");
    return;
  }
  if (phaseTime_ > kWatchFor) {
    runtime_.Log().Info("Bot: steps out of the hidden room and in again, for the ghost to show");
    Next(Phase::StepOut);
  }
}

// Out of the room and in again: the ghost flashes for whoever comes in.
void BotBanisher::StepOut(const BotView& view, Act& act) {
  const Room& room = *view.hiddenRoom;
  const glm::vec3 outside = Outside(room);
  if (view.room == &room || glm::length(Flat(outside - view.feet)) > 0.6f) {
    act.walkTo = outside;
    act.within = 0.3f;
    tryTime_ = phaseTime_;
    if (GaveUpOn(*act.walkTo)) Fail("cannot step out of the hidden room");
    return;
  }
  act.lookAt = FaceIn(view, room);
  if (phaseTime_ - tryTime_ < kOutsideFor) return;
  if (++rounds_ >= 2 * kAttempts) {
    ++attempts_;
    rounds_ = 0;
  }
  Next(Phase::GoIn);
}

// The view has settled on `point` (the look turns a few degrees a frame).
bool BotBanisher::Facing(const BotView& view, const glm::vec3& point) {
  const glm::vec3 to = point - view.eye;
  const float pitch = glm::degrees(std::atan2(-to.y, std::max(glm::length(glm::vec2(to.x, to.z)), 0.01f)));
  return std::abs(SignedDegrees(HeadingTo(view.eye, point) - view.yaw)) < kSettled && std::abs(pitch - view.pitch) < kSettled;
}

// The navigator keeps its last walk's outcome: only a give-up on this goal counts.
bool BotBanisher::GaveUpOn(const glm::vec3& goal) const {
  return navigator_.GaveUp() && navigator_.Goal() && glm::distance(*navigator_.Goal(), goal) < 0.05f;
}

glm::vec3 BotBanisher::Inside(const Room& room) const {
  return navigator_.OnMesh(Doorway(room) + IntoRoom(room) * kIntoRoom);
}

glm::vec3 BotBanisher::Outside(const Room& room) const {
  return navigator_.OnMesh(Doorway(room) - IntoRoom(room) * kOutOfRoom);
}

glm::vec3 BotBanisher::FaceIn(const BotView& view, const Room& room) const {
  (void)view;
  if (ghostSeenInside_) return *ghostSeenInside_ + glm::vec3(0.f, 1.f, 0.f);
  const glm::vec3 far = Doorway(room) + IntoRoom(room) * (kIntoRoom + 2.f);
  return {far.x, room.GetTransform().Position().y + 1.f, far.z};
}

}  // namespace bot
