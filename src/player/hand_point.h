#pragma once
// Marks the hand of a character skin. When other peers build a player's skin, that player's hand
// anchor moves onto this point, so a tool held by a remote player sits in that character's hand.

#include "platform/core/behaviour.h"

class HandPoint : public sh::Behaviour {
  SH_CLASS(HandPoint, sh::Behaviour)
};
