#pragma once
// Pictures of Shadow Hill House without a window: from the drive and from two rooms, each with the
// house's lights on and off, drawn by the headless host and saved as PNG. `make play` takes them
// when there is no display, and a test keeps them in the build folder to be looked at.

#include <filesystem>
#include <vector>

#include <glm/vec3.hpp>

namespace sh {
class Runtime;
}

namespace sh::app {

class HeadlessHost;

struct TourView {
  const char* name;
  glm::vec3 eye;     // in the house's coordinates (its "House" object's space)
  glm::vec3 target;  // what it looks at
};

// The drive, the kitchen and the child's bedroom.
std::vector<TourView> HouseTourViews();

// Takes every view with the lights on and off into `folder` as house-<view>-<on|off>.png, in the
// open house (see house_visit.h); returns the files saved, in order.
std::vector<std::filesystem::path> TakeHouseTour(Runtime& runtime, HeadlessHost& host, const std::filesystem::path& folder,
                                                 const std::vector<TourView>& views = HouseTourViews());

}  // namespace sh::app
