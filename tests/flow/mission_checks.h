#pragma once
// What the flow's tests read of a loaded mission.

#include <string>

namespace sh {
class Scene;
}

namespace flow_test {

// The name of the hidden room chosen in `scene` ("none" when there is none).
std::string HiddenRoomOf(sh::Scene& scene);

}  // namespace flow_test
