// The navigation side of the house's bench, apart from the render headers: the render and physics
// modules each have a struct named sh::Bounds.

#include "house_navigation.h"

#include "platform/nav/navigation.h"

void UseNavigationCache(sh::Runtime& runtime, const std::filesystem::path& folder) {
  sh::Navigation::Of(runtime).SetCacheFolder(folder);
}

bool NavigationCameFromCache(sh::Runtime& runtime) { return sh::Navigation::Of(runtime).LastBake().fromCache; }
