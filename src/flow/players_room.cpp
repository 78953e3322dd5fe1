/*
 * Lists the slots and the camera as the room's authored fields.
 */
#include "flow/players_room.h"

SH_DESCRIBE(PlayersRoom) {
  SH_FIELD(positions);
  SH_FIELD(camera);
}
