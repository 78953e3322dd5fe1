#pragma once
// Until the house is among the packaged scenes, a team's start loads a stand-in: the location tests'
// cottage (tests/fixtures/location: rooms and three candidate hidden rooms), put into the device's
// downloaded content as "Scenes/Shadow Hill House", which is where the scene loader looks for a
// scene that is not packaged. Once the house is packaged nothing is installed and the house loads.

#include <string>

class GameDevice;

namespace sh {
class Scene;
}

namespace flow_test {

// True when the mission is packaged or the stand-in is now in the device's content catalogue;
// false, with `error`, when it could not be installed.
bool InstallStandInMission(GameDevice& device, std::string& error);
// The name of the hidden room chosen in `scene` ("none" when there is none).
std::string HiddenRoomOf(sh::Scene& scene);

}  // namespace flow_test
