/*
 * Turns the house scene into a place one person can walk through. OpenHouse loads the scene and
 * hands over to StartHouseServices, which switches the mission's objects off, fills the injector
 * and starts the interactables and the lighting; SpawnVisitor then builds the screen, body, head
 * and flash light in code. The order matters, because SpawnVisitor uses the injector that
 * StartHouseServices creates. From then on Aim works frame by frame, casting a ray from the head
 * and passing F to the object it meets. The caller's HouseServices owns the injector and the save
 * manager, so it has to stay alive while the house is in use.
 */
#include "app/house_visit.h"

#include <glm/gtc/quaternion.hpp>

#include "core/audio_manager.h"
#include "core/injector.h"
#include "core/windows_manager.h"
#include "ending/leave_game.h"
#include "persistence/save_manager.h"
#include "location/interactable_object.h"
#include "location/light_manager.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "platform/assets/scene_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"

namespace sh::app {

namespace {

// Measured from the body's origin, which is at the feet: 0.15 m below the top of the 1.8 m
// controller.
constexpr float kEyeHeight = 1.65f;
constexpr float kReach = 2.4f;  // how far the visitor's hand reaches

// Points at what is in front of the eye: shows the thing's prompt, and F uses it. L switches the
// flash light; a click takes the mouse back after Escape let it go.
class Aim : public Behaviour {
  SH_CLASS(Aim, Behaviour)

 public:
  Ref<Text> prompt;
  Ref<Light> flashLight;

 protected:
  void Update() override {
    Input& input = Input::Of(GetRuntime());
    if (!input.CursorLocked() && input.HasMouse() && input.GetMouseButtonDown(MouseButton::Left)) input.SetCursorLocked(true);
    if (flashLight && input.GetKeyDown(Key::L)) flashLight->SetEnabled(!flashLight->Enabled());
    // Looked up once a frame, so the prompt and the F key speak of the same object. A target with
    // an empty name shows no prompt, yet F still acts on it.
    InteractableObject* target = Target();
    const std::string name = target ? target->objectName() : std::string();
    if (prompt) prompt->SetText(name.empty() ? std::string() : name + "  [F]");
    if (target && input.GetKeyDown(Key::F)) target->InformToAct();
  }

 private:
  InteractableObject* Target() {
    const Transform& eye = GetTransform();
    // The ray starts at the head, where SpawnVisitor puts this component. Without a hit the result
    // is null, which empties the prompt and leaves F without effect.
    const auto hit = Physics::Of(GetRuntime()).Raycast(eye.Position(), eye.Forward(), kReach);
    if (!hit || !hit->gameObject) return nullptr;
    // The ray may meet a child of the interactable, so the search climbs through the parents. A
    // disabled interactable counts as nothing in front.
    InteractableObject* target = hit->gameObject->GetComponentInParent<InteractableObject>();
    return target && target->Enabled() ? target : nullptr;
  }
};
SH_DESCRIBE(Aim) {}

template <typename T>
T* FindIn(Scene& scene) {
  return scene.FindObjectOfType<T>();
}

// The visit is no mission: the house's bootstrap and the ghost it would set up stay off.
// A visit is no mission: no bootstrap, ghost or exorcism, and the truck's panel does not drive off.
void LeaveTheMissionOff(Scene& scene) {
  for (const char* path : {"Location Initer", "Ghost", "Exorcism"})
    if (GameObject* object = scene.Find(path)) object->SetActive(false);
  // Only the component is disabled here; the panel's object stays active, unlike the objects
  // above.
  for (LeaveGame* panel : scene.FindObjectsOfType<LeaveGame>()) panel->SetEnabled(false);
}

// The visitor has no panel to press: the truck stands open.
void OpenTruck(Scene& scene) {
  // The two leaves mirror each other, so they swing by the same angle with opposite signs.
  if (GameObject* door = scene.Find("Truck/Truck Door")) door->GetTransform().SetLocalEulerAngles({0.f, 110.f, 0.f});
  if (GameObject* door = scene.Find("Truck/Truck Door Mirrored")) door->GetTransform().SetLocalEulerAngles({0.f, -110.f, 0.f});
}

// Creates a UI child of `parent` with a fixed size. One point serves as both anchors and the pivot
// is the centre, so `at` is the offset of the element's middle from that point: the joystick, 300
// wide and 260 from the corner, spans 110 to 410.
RectTransform& UiObject(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 at) {
  GameObject& g = scene.CreateGameObject(name, &parent);
  RectTransform& rect = g.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

// The visitor's screen: the joystick bottom left, a dot in the middle, the prompt below it, and the
// window manager that opens windows over it.
Text& BuildHud(Scene& scene, Joystick*& joystick, WindowsManager*& windows) {
  GameObject& root = scene.CreateGameObject("Visitor HUD");
  root.AddComponent<RectTransform>();
  Canvas& canvasComponent = root.AddComponent<Canvas>();
  // The window manager and the joystick go back through the reference parameters, because
  // SpawnVisitor has to pass them on to the injector and the player controller.
  windows = &root.AddComponent<WindowsManager>();
  windows->canvas = &canvasComponent;
  Transform& canvas = root.GetTransform();

  RectTransform& stick = UiObject(scene, "Joystick", canvas, {0.f, 0.f}, {300.f, 300.f}, {260.f, 260.f});
  UiImage& pad = stick.GetGameObject().AddComponent<UiImage>();
  pad.SetColor({0.f, 0.f, 0.f, 0.35f});
  RectTransform& handle = UiObject(scene, "Handle", stick.GetTransform(), {0.5f, 0.5f}, {120.f, 120.f}, {0.f, 0.f});
  UiImage& knob = handle.GetGameObject().AddComponent<UiImage>();
  knob.SetColor({0.85f, 0.85f, 0.8f, 0.35f});
  // The knob lies over the pad. Left out of raycasts, it lets a touch reach the pad, whose object
  // carries the Joystick.
  knob.SetRaycastTarget(false);
  joystick = &stick.GetGameObject().AddComponent<Joystick>();
  joystick->SetHandle(&handle);

  RectTransform& dot = UiObject(scene, "Crosshair", canvas, {0.5f, 0.5f}, {6.f, 6.f}, {0.f, 0.f});
  UiImage& cross = dot.GetGameObject().AddComponent<UiImage>();
  cross.SetColor({0.9f, 0.88f, 0.82f, 0.7f});
  cross.SetRaycastTarget(false);

  RectTransform& line = UiObject(scene, "Prompt", canvas, {0.5f, 0.5f}, {900.f, 60.f}, {0.f, -70.f});
  Text& prompt = line.GetGameObject().AddComponent<Text>();
  prompt.SetFontSize(34.f);
  prompt.SetAlignment(TextAnchor::MiddleCenter);
  prompt.SetColor({0.92f, 0.9f, 0.84f, 0.9f});
  return prompt;
}

}  // namespace

// Defined here because the header only declares Injector and SaveManager, and a unique_ptr needs
// the complete type to destroy what it owns.
HouseServices::HouseServices() = default;
HouseServices::~HouseServices() = default;

bool OpenHouse(Runtime& runtime, SceneManager& scenes, HouseServices& services, std::string& error) {
  // The sound switches and named effects live across scenes, as the game's AudioManager does.
  if (!AudioManager::instance(runtime)) {
    // Made before the load and marked to survive it, so the manager is there when the house's
    // scene arrives. A later call finds the instance and makes no second one.
    GameObject& audio = runtime.ActiveScene().CreateGameObject("Audio Manager");
    audio.AddComponent<AudioManager>();
    runtime.ActiveScene().DontDestroyOnLoad(audio);
  }
  if (!scenes.LoadScene(kHouseScene, &error)) return false;
  return StartHouseServices(runtime, services, error);
}

// Works on whichever scene is active, so the house must be loaded by then. On false, the mission's
// objects are already off and `services` keeps the new injector and save manager; dropping them is
// left to the caller.
bool StartHouseServices(Runtime& runtime, HouseServices& services, std::string& error) {
  Scene& scene = runtime.ActiveScene();
  LeaveTheMissionOff(scene);
  // As the mission's bootstrap does (which sets up the ghost, the players and the tools besides).
  services.injector = std::make_unique<Injection::Injector>(&runtime.Log());
  services.saveManager = std::make_unique<SaveManager>(runtime);
  SystemInteractive* system = FindIn<SystemInteractive>(scene);
  LightManager* lights = FindIn<LightManager>(scene);
  RoomManager* rooms = FindIn<RoomManager>(scene);
  if (!system || !lights || !rooms) {
    error = "the house has no SystemInteractive, LightManager or RoomManager";
    return false;
  }
  // Everything is added before the first Inject, so an object being filled can receive any of the
  // others. The container also holds itself, for objects that ask for it.
  services.injector->Add(services.injector.get());
  services.injector->Add(services.saveManager.get());
  services.injector->Add(system);
  services.injector->Add(lights);
  services.injector->Add(rooms);
  services.injector->Inject(system);
  services.injector->Inject(lights);
  // Init comes after both objects are injected, so neither starts while the other is still
  // unfilled.
  system->Init();
  lights->Init();
  OpenTruck(scene);
  return true;
}

void SetHouseLights(Runtime& runtime, bool on) {
  // The manager is looked up on each call, so no pointer outlives a scene change; a scene without
  // one is left as it is.
  if (LightManager* lights = FindIn<LightManager>(runtime.ActiveScene())) {
    lights->SetLighting(on);
    lights->SwitchAll();
  }
}

// StartHouseServices must have succeeded with the same `services`, since the injector is used here
// without a null check.
GameObject& SpawnVisitor(Runtime& runtime, HouseServices& services) {
  Scene& scene = runtime.ActiveScene();
  // Stands only when the scene has no first spawn object.
  glm::vec3 at(-92.77f, 2.34f, 1.0f);
  if (GameObject* spawn = scene.Find("Player Spawns/Spawn 1")) at = spawn->GetTransform().Position();
  if (GameObject* waiting = scene.Find("Waiting Camera")) scene.Destroy(*waiting);

  Joystick* joystick = nullptr;
  WindowsManager* windows = nullptr;
  Text& prompt = BuildHud(scene, joystick, windows);
  // Added before the player controller is injected further down, so the container can already
  // supply the window manager to it.
  services.injector->Add(windows);
  services.injector->Inject(windows);

  GameObject& body = scene.CreateGameObject("Visitor");
  // Starts 2 cm above the spawn point, so the controller does not begin level with the floor.
  body.GetTransform().SetPosition(at + glm::vec3(0.f, 0.02f, 0.f));
  CharacterController& controller = body.AddComponent<CharacterController>();
  controller.SetRadius(0.3f);
  controller.SetHeight(1.8f);
  // Half the height: the capsule reaches from 0 to 1.8 m, which keeps the body's origin at its
  // feet.
  controller.SetCenter({0.f, 0.9f, 0.f});
  controller.SetStepOffset(0.3f);

  GameObject& head = scene.CreateGameObject("Head", &body.GetTransform());
  head.SetTag("MainCamera");
  head.GetTransform().SetLocalPosition({0.f, kEyeHeight, 0.f});
  Camera& camera = head.AddComponent<Camera>();
  camera.fieldOfView = 70.f;
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 200.f;
  camera.clearFlags = ClearMode::Sky;
  head.AddComponent<AudioListener>();
  // The flash light, a little below and right of the eye, so its edge moves as the player turns.
  GameObject& torch = scene.CreateGameObject("Flash Light", &head.GetTransform());
  torch.GetTransform().SetLocalPosition({0.12f, -0.15f, 0.1f});
  Light& beam = torch.AddComponent<Light>();
  beam.type = LightType::Spot;
  beam.color = {1.f, 0.96f, 0.88f, 1.f};
  beam.intensity = 2.2f;
  beam.range = 16.f;
  beam.spotAngle = 46.f;
  beam.innerSpotAngle = 18.f;
  // Dark until L is pressed, which Aim handles.
  beam.SetEnabled(false);
  Aim& aim = head.AddComponent<Aim>();
  aim.prompt = &prompt;
  aim.flashLight = &beam;

  PlayerController& player = body.AddComponent<PlayerController>();
  // The head, joystick and speed are set and the injection done before Init, so the controller
  // starts complete.
  player.head = &head.GetTransform();
  player.joystick = joystick;
  player.speed = 2.2f;
  services.injector->Inject(&player);
  player.Init();
  return body;
}

// Yaw goes to the body and pitch to the child named Head, so the capsule stays upright when the
// visitor looks up or down. Init runs last, once the new angles are in place.
void PlaceVisitor(GameObject& visitor, const glm::vec3& position, float yaw, float pitch) {
  visitor.GetTransform().SetPosition(position);
  visitor.GetTransform().SetEulerAngles({0.f, yaw, 0.f});
  if (Transform* head = visitor.GetTransform().Find("Head")) head->SetLocalEulerAngles({pitch, 0.f, 0.f});
  if (auto* player = visitor.GetComponent<PlayerController>()) player->Init();
}

}  // namespace sh::app
