#pragma once
// Shadow Hill House as `make play` opens it until the menus lead to a mission: the scene loaded with
// its mission bootstrap and ghost switched off, its location services started the way the bootstrap
// starts them (the container, the interactables' network side, the lighting, which starts dark),
// the truck's rear doors opened (the door panel comes later), and a visitor standing at the first
// player spawn: the player controller with a camera at eye height, a flash light, the on-screen
// joystick, a crosshair and the prompt of what it points at. F uses that thing (a door, a switch)
// through its InformToAct, as the HUD will.

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

class SaveManager;

namespace Injection {
class Injector;
}

namespace sh {
class GameObject;
class Runtime;
class SceneManager;
}  // namespace sh

namespace sh::app {

inline constexpr std::string_view kHouseScene = "Shadow Hill House";

// The scene's container and what it holds, for as long as the house is open.
struct HouseServices {
  std::unique_ptr<Injection::Injector> injector;
  std::unique_ptr<SaveManager> saveManager;
  HouseServices();
  ~HouseServices();
};

// Loads the house and starts its services. False, with the reason, when the scene does not load.
bool OpenHouse(Runtime& runtime, SceneManager& scenes, HouseServices& services, std::string& error);
// Starts the services of the house that is the active scene already. False, with the reason, when
// the scene lacks one of them.
bool StartHouseServices(Runtime& runtime, HouseServices& services, std::string& error);

// Turns the whole house's lighting on or off, and its switches with it.
void SetHouseLights(Runtime& runtime, bool on);

// The visitor at the first player spawn, facing the truck's doors, its controller filled from
// the house's container (the saved sensitivity; a window manager on its screen); the waiting
// camera goes.
GameObject& SpawnVisitor(Runtime& runtime, HouseServices& services);
// Stands the visitor at a world position, its body turned to `yaw` and its head tilted by `pitch`
// (degrees; down is positive).
void PlaceVisitor(GameObject& visitor, const glm::vec3& position, float yaw, float pitch);

}  // namespace sh::app
