/*
 * Builds one fresh BotView per call to Look, which the planner then acts on. The census is
 * refreshed first because the rest reads from it; then come the facts that need no player (ghost,
 * hidden room, windows, loose tools, truck), and after them the player's own body, team, evidence
 * and aim. Three things outlive a call: the census, the place where the ghost last showed itself,
 * and the truck door's last angle. The rest starts from BotView's defaults, so anything not found
 * simply keeps its default.
 */
#include "bot/bot_perception.h"

#include <cmath>
#include <cstdlib>

#include "core/window.h"
#include "core/windows_manager.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "location/door.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/netview/net_view.h"

#include <glm/gtc/quaternion.hpp>
#include "platform/physics/physics.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"
#include "player/player_ui.h"
#include "tools/emf_reader.h"
#include "tools/note.h"
#include "tools/radio.h"
#include "tools/segment_display.h"
#include "tools/termometr.h"
#include "tools/tool_item.h"
#include "tools/uv_lamp.h"

namespace bot {

namespace {

constexpr int kEMFTopLevel = 4;  // the reader's last light: the ghost's own field, in its room
constexpr int kEMFStirring = 3;   // the reader's needle stands high: something is near
constexpr float kColdAir = 9.f;   // degrees: colder than the house ever is

// Wraps an angle into -180 (included) to 180 (excluded): 350 gives fmod(530, 360) = 170, so -10.
// fmod keeps the sign of its input, hence the extra 360: -190 gives -10, then 350, so 170.
float Signed(float degrees) {
  const float a = std::fmod(degrees + 180.f, 360.f);
  return (a < 0.f ? a + 360.f : a) - 180.f;
}

// Ownership of the net view tells this peer's player from the others; null until such a player is
// in the census.
PlayerBehaviour* OwnPlayer(const SceneCensus& census) {
  for (const sh::Ref<PlayerBehaviour>& player : census.players) {
    if (!player) continue;
    const sh::NetView* view = player->GetComponent<sh::NetView>();
    if (view && view->IsMine()) return player.Get();
  }
  return nullptr;
}

bool Near(const glm::vec3& a, const glm::vec3& b, float distance) { return glm::distance(a, b) <= distance; }

}  // namespace

BotView BotPerception::Look(sh::Scene& scene) {
  census_.Update(scene);
  BotView view;
  // Points into this object, so a view must not outlive the BotPerception that made it.
  view.census = &census_;
  for (const sh::Ref<PlayerBehaviour>& player : census_.players) {
    if (!player) continue;
    ++view.players;
    if (!player->isDead) ++view.playersAlive;
  }
  view.me = OwnPlayer(census_);
  if (GhostSync* sync = census_.ghost.Get()) {
    view.hunting = sync->isHunt;
    GhostPresenter* presenter = sync->ghostPresenter.Get();
    if (presenter && presenter->ghostView && presenter->ghostView->visibility()) {
      view.ghostVisible = true;
      // Stored only while the ghost is visible, so ghostAt keeps the last sighting after it fades
      // and stays at the origin until the first one.
      lastGhost_ = presenter->GetTransform().Position();
    }
    view.ghostGone = sync->IsDying() || sync->isDead;
  }
  for (const sh::Ref<Room>& room : census_.roomList)
    if (room && room->isSecretRoom && room->secretDoor && room->secretDoor->isActive) view.hiddenRoom = room.Get();
  view.ghostAt = lastGhost_;
  if (WindowsManager* windows = census_.windows.Get())
    for (const sh::Ref<Window>& window : windows->windows())
      if (window) view.windows.push_back(window.Get());
  ReadTools(view);
  ReadTruck(scene, view);
  // Everything below dereferences the player; without one the view goes back with only the shared
  // facts filled in.
  if (!view.me) return view;
  view.host = sh::NetObjects::For(scene.GetRuntime()).IsHost();
  std::int32_t firstAlive = 0;
  for (const sh::Ref<PlayerBehaviour>& player : census_.players) {
    if (!player || player->isDead) continue;
    if (player.Get() != view.me) view.teammates.push_back(player->GetTransform().Position());
    const sh::NetView* net = player->GetComponent<sh::NetView>();
    const std::int32_t actor = net ? net->OwnerActor() : 0;
    // Lowest actor number among the living, with 0 standing for none yet. With living actors 3 and
    // 2 it goes 0, 3, 2; a player without a net view counts as 0 and never replaces a number
    // already found.
    if (firstAlive == 0 || (actor > 0 && actor < firstAlive)) firstAlive = actor;
  }
  const sh::NetView* mine = view.me->GetComponent<sh::NetView>();
  view.drives = !view.me->isDead && mine && mine->OwnerActor() == firstAlive;
  // Its place in the team: how many players came before it (actor order), the dead among them.
  for (const sh::Ref<PlayerBehaviour>& player : census_.players) {
    const sh::NetView* net = player ? player->GetComponent<sh::NetView>() : nullptr;
    if (net && mine && player.Get() != view.me && net->OwnerActor() < mine->OwnerActor()) ++view.place;
  }

  PlayerBehaviour& me = *view.me;
  view.alive = !me.isDead;
  view.controller = me.currentPlayer.Get();
  view.hud = me.playerUI();
  view.panicking = view.hud && view.hud->IsPanicking();
  if (view.controller && view.controller->joystick) view.stick = view.controller->joystick.Get();
  const sh::Transform& body = me.GetTransform();
  view.feet = body.Position();
  view.yaw = Signed(body.EulerAngles().y);
  view.eye = me.camera ? me.camera->GetTransform().Position() : view.feet + glm::vec3(0.f, 1.6f, 0.f);
  // Yaw comes from the body and pitch from the head's local tilt; without a head the pitch stays
  // 0.
  if (view.controller && view.controller->head) view.pitch = Signed(view.controller->head->LocalEulerAngles().x);
  view.room = census_.RoomAt(view.feet);
  view.held = nullptr;
  for (const sh::Ref<ToolItem>& tool : census_.tools)
    if (tool && tool->Holder() == &me) view.held = tool.Get();
  // Has to follow the eye position set above, since reading distances are measured from it.
  ReadEvidence(view);
  Aim(scene, view);
  return view;
}

void BotPerception::ReadTools(BotView& view) {
  for (const sh::Ref<ToolItem>& tool : census_.tools) {
    if (!tool || tool->Holder()) continue;
    view.tools.push_back({tool, tool->objectName(), tool->GetTransform().Position(), tool->isLocked()});
  }
}

// Reads every tool near the eye, whether it lies about or is in anyone's hand. The list covers
// this frame only and holds each type once; the planner's Track gathers it over time.
void BotPerception::ReadEvidence(BotView& view) {
  auto add = [&view](EvidenceType type) {
    for (EvidenceType seen : view.evidenceNow)
      if (seen == type) return;
    view.evidenceNow.push_back(type);
  };
  for (const sh::Ref<ToolItem>& held : census_.tools) {
    ToolItem* tool = held.Get();
    if (!tool) continue;
    // Evidence shows in the house only: a tool in the truck tells nothing.
    if (!Near(tool->GetTransform().Position(), view.eye, kReadDistance) || !census_.RoomAt(tool->GetTransform().Position())) continue;
    if (const auto* emf = dynamic_cast<const EMFReader*>(tool); emf && tool->isUsed) {
      // Level 4 passes both tests, giving evidence and nearness; level 3 gives nearness only.
      if (emf->EMFLevel >= kEMFTopLevel) add(EvidenceType::EMFReader);
      if (emf->EMFLevel >= kEMFStirring) view.ghostNear = true;
    }
    if (const auto* thermometer = dynamic_cast<const Termometr*>(tool); thermometer && tool->isUsed && thermometer->text) {
      const std::string& shown = thermometer->text->GetText();
      // A blank display counts as a mild 20 degrees, because strtof would make it 0 and the air
      // would seem cold. A shown -2 is evidence and nearness, 6 is nearness only.
      const float degrees = shown.empty() ? 20.f : std::strtof(shown.c_str(), nullptr);
      if (degrees < 0.f) add(EvidenceType::TempBelowZero);
      if (degrees < kColdAir) view.ghostNear = true;
    }
    if (const auto* note = dynamic_cast<const Note*>(tool); note && note->hasSign()) add(EvidenceType::Sign);
    if (const auto* radio = dynamic_cast<const Radio*>(tool); radio && radio->answer && radio->answer->ActiveInHierarchy()) add(EvidenceType::Radio);
  }
  // Prints are read from one metre farther than tools, 4 in all, and need not lie in a room.
  for (const sh::Ref<UVVisible>& print : census_.prints)
    if (print && print->visible() && Near(print->GetTransform().Position(), view.eye, kReadDistance + 1.f)) add(EvidenceType::HandPrints);
}

void BotPerception::ReadTruck(sh::Scene& scene, BotView& view) {
  view.truckPanel = scene.Find("Truck/Truck Door Panel");
  const sh::GameObject* door = scene.Find("Truck/Truck Door");
  if (!door) return;
  // The size of the door's turn from its unrotated pose, whichever axis it swings on.
  const float angle = glm::degrees(glm::angle(door->GetTransform().LocalRotation()));
  view.truckOpen = angle > 45.f;
  // Movement is the change since the previous call, so this must run once a frame: a second call
  // in the same frame would report still doors. A door can be open and moving at once, as when it
  // goes from 58 to 60 degrees.
  view.truckDoorsMoving = std::abs(angle - lastDoorAngle_) > 0.01f;
  lastDoorAngle_ = angle;
}

// Casts from the real camera, not the fallback eye height, so without a camera nothing is aimed
// at. The hit may be a child part of a door or tool, which is why the planner searches its
// parents.
void BotPerception::Aim(sh::Scene& scene, BotView& view) {
  if (!view.me || !view.me->camera) return;
  const sh::Transform& eye = view.me->camera->GetTransform();
  const auto hit = sh::Physics::Of(scene.GetRuntime()).Raycast(eye.Position(), eye.Forward(), kReach);
  if (hit && hit->gameObject) view.aimed = hit->gameObject;
}


std::vector<Haven*> BotPerception::Havens(const sh::Scene& scene) { return scene.FindObjectsOfType<Haven>(); }

// The class name must match exactly; the first match in the view's list wins, and null means no
// such window was open when the view was made.
Window* BotPerception::OpenWindow(const BotView& view, std::string_view className) {
  for (Window* window : view.windows)
    if (window->GetClass().Name() == className) return window;
  return nullptr;
}

}  // namespace bot
