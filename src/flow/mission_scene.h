#pragma once
// The mission location that single play and a team's start load: named here and nowhere else.

#include <string_view>

inline constexpr std::string_view kMissionScene = "Shadow Hill House";
