#pragma once
// The navigation tests' world: the physics fixture with the navigation classes and a cache folder.

#include <filesystem>
#include <string>

#include "physics_test_support.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_classes.h"
#include "platform/nav/navigation.h"

namespace sh::test {

// The agent of the fixture scene "Scenes/Haunt" and the room it is sent to.
inline constexpr glm::vec3 kGhostStart{-2.f, 0.f, -2.f};
inline constexpr glm::vec3 kOtherRoom{7.f, 0.6f, 2.f};

class NavWorld : public FixtureWorld {
 public:
  explicit NavWorld(const std::filesystem::path& cacheFolder) {
    RegisterNavClasses(runtime.Classes());
    Nav().SetCacheFolder(cacheFolder);
  }
  Navigation& Nav() { return Navigation::Of(runtime); }
  NavAgent* Agent(std::string_view path) {
    GameObject* object = Find(path);
    return object ? object->GetComponent<NavAgent>() : nullptr;
  }
};

}  // namespace sh::test
