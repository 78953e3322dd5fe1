/*
 * Swings the truck's two doors to 110 degrees in opposite senses, when the scene has a door panel
 * object that does not yet carry the interactable component.
 */
#include "app/bot_house_setup.h"

#include "location/networked_interactable_object.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace sh::app {

void StandTruckOpenWithoutPanel(Scene& scene) {
  const GameObject* panel = scene.Find("Truck/Truck Door Panel");
  // A scene without the panel object is left alone too.
  if (!panel || panel->GetComponent<NetworkedInteractableObject>()) return;
  if (GameObject* door = scene.Find("Truck/Truck Door")) door->GetTransform().SetLocalEulerAngles({0.f, 110.f, 0.f});
  if (GameObject* door = scene.Find("Truck/Truck Door Mirrored")) door->GetTransform().SetLocalEulerAngles({0.f, -110.f, 0.f});
}

}  // namespace sh::app
