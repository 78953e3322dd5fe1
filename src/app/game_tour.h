#pragma once
// `make play` without a display: the way into the game in pictures, drawn by the headless host on a
// profile of its own in a scratch folder (the player's saved profile and settings are left as they
// are): character creation, the start screen with the new character's statistics, the settings,
// then single play into the mission (the first view there) and the house's six views.

#include <filesystem>
#include <string>
#include <vector>

namespace sh {
class Runtime;
}

namespace sh::app {

class HeadlessHost;

// The flow's pictures are flow-<n>-<screen>.png in `folder`, the house's as house_tour.h says; the
// files saved, in order. A step that does not come about ends the tour there, said in `failure`.
std::vector<std::filesystem::path> TakeGameTour(Runtime& runtime, HeadlessHost& host, const std::filesystem::path& assets,
                                                const std::filesystem::path& folder, std::string& failure);

// How many pictures a whole tour saves.
std::size_t GameTourPictureCount();

}  // namespace sh::app
