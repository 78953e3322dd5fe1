#pragma once
// What a scripted player can see and hear, read from the scene each frame as a person reads the
// screen: its own body and view, the HUD's controls and overlay, the windows over the game, the
// tools lying about and what they show (the reader's lights, the thermometer's figures, writing in
// the notebook, a reply on the radio, prints under the lamp), the lights going out in a hunt, and
// the ghost when it shows itself. Nothing here changes the game.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/scene_census.h"
#include "core/game_types.h"
#include "platform/core/object.h"

class Door;
class GhostSync;
class Haven;
class PlayerBehaviour;
class PlayerController;
class PlayerUI;
class Room;
class RoomManager;
class ToolItem;
class Window;
class WindowsManager;

namespace sh {
class Button;
class GameObject;
class Joystick;
class Scene;
}  // namespace sh

namespace bot {

struct SeenTool {
  sh::Ref<ToolItem> tool;
  std::string name;  // as the HUD names it
  glm::vec3 position{0.f};
  bool locked = false;
};

struct BotView {
  // Null until this peer's player exists.
  PlayerBehaviour* me = nullptr;
  PlayerController* controller = nullptr;
  PlayerUI* hud = nullptr;
  sh::Joystick* stick = nullptr;
  glm::vec3 feet{0.f};
  glm::vec3 eye{0.f};
  float yaw = 0.f;    // degrees, 0 along +Z, turning right
  float pitch = 0.f;  // degrees, down positive
  bool alive = false;
  bool panicking = false;   // the HUD's panic overlay pulses
  bool hunting = false;     // the lights went out and the hunt is on
  bool ghostVisible = false;
  glm::vec3 ghostAt{0.f};   // where it showed itself last
  bool ghostGone = false;   // it burst apart in its death
  Room* hiddenRoom = nullptr;  // the hidden room, once its hidden door stands open
  Room* room = nullptr;     // the room the player stands in
  std::vector<SeenTool> tools;  // lying about, not held by anyone
  ToolItem* held = nullptr;
  std::vector<Window*> windows;  // open over the game
  std::vector<EvidenceType> evidenceNow;  // what the tools near the player show this frame
  bool ghostNear = false;  // a reading that is not evidence yet says the ghost is about (the reader
                           // stirring, the air cold)
  sh::Ref<sh::GameObject> aimed;  // what the crosshair rests on, within reach
  // The truck: its door panel, whether its rear doors stand open, and whether they are moving.
  sh::Ref<sh::GameObject> truckPanel;
  bool truckOpen = false;
  bool truckDoorsMoving = false;
  bool host = false;  // this player leads the mission (its peer runs the ghost)
  bool drives = false;  // the living player of the lowest actor number: the one who drives home
  std::vector<glm::vec3> teammates;  // where the other living players are
  int place = 0;  // how many of the team came before this player (actor order)
  int playersAlive = 0;
  int players = 0;
  const SceneCensus* census = nullptr;  // the house's rooms and things, as the bot knows them
};

class BotPerception {
 public:
  // How far the HUD's aim reaches when the HUD does not say.
  static constexpr float kReach = 2.5f;
  // How near a tool must be for its display to be read.
  static constexpr float kReadDistance = 3.f;

  BotView Look(sh::Scene& scene);
  const SceneCensus& Census() const { return census_; }

  // Scene facts a player learns by walking the house once: its hiding places.
  static std::vector<Haven*> Havens(const sh::Scene& scene);
  // A window of this class is open.
  static Window* OpenWindow(const BotView& view, std::string_view className);

 private:
  void ReadTools(BotView& view);
  void ReadEvidence(BotView& view);
  void Aim(sh::Scene& scene, BotView& view);

  void ReadTruck(sh::Scene& scene, BotView& view);

  SceneCensus census_;
  glm::vec3 lastGhost_{0.f};
  float lastDoorAngle_ = 0.f;
};

}  // namespace bot
