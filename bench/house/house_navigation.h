#pragma once
// The house bench's use of the navigation: a cache folder, and whether the last mesh came from it.

#include <filesystem>

namespace sh {
class Runtime;
}

void UseNavigationCache(sh::Runtime& runtime, const std::filesystem::path& folder);
bool NavigationCameFromCache(sh::Runtime& runtime);
