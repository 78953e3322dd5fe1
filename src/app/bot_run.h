#pragma once
// `shadowhill --bot`: a scripted player plays a whole mission with no person at the controls, with
// no window and nothing drawn (the null renderer), alone in single play or in a team over the room
// server, then prints what happened and writes the report.

#include "app/app_options.h"

namespace sh::app {

// 0 when the mission ran and the report (if asked for) was written; 1 otherwise.
int RunBot(const AppOptions& options);

}  // namespace sh::app
