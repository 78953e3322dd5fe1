#pragma once
// Until the truck's door panel opens its doors, a bot's mission stands the truck open when the house
// loads, as the walk-through did, so the team can get out. With the panel there this does nothing.

namespace sh {
class Scene;
}

namespace sh::app {

void StandTruckOpenWithoutPanel(Scene& scene);

}  // namespace sh::app
