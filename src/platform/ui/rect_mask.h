#pragma once
// Clips everything drawn below it to its rectangle (scrolling lists, panels), and presses outside
// the rectangle do not reach what lies below it.

#include "platform/core/behaviour.h"

namespace sh {

class RectMask : public Behaviour {
  SH_CLASS(RectMask, Behaviour)
};

}  // namespace sh
