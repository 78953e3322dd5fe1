/*
 * Describes a marker component that has no fields to set.
 */
#include "player/hand_point.h"

SH_DESCRIBE(HandPoint) {}
