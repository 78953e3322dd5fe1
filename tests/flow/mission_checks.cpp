/*
 * Looks up the mission's active secret room by name, giving "none" without a room manager or a
 * chosen room.
 */
#include "flow/mission_checks.h"

#include "location/room.h"
#include "location/room_manager.h"
#include "platform/core/scene.h"

namespace flow_test {

std::string HiddenRoomOf(sh::Scene& scene) {
  const RoomManager* rooms = scene.FindObjectOfType<RoomManager>();
  return rooms && rooms->activeSecretRoom ? rooms->activeSecretRoom->Name() : "none";
}

}  // namespace flow_test
