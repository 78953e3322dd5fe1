#pragma once
// The tutorial's scene: named here and nowhere else (the start screen offers and replays it).

#include <string_view>

inline constexpr std::string_view kTutorialScene = "Tutorial";
// Set once a player has been offered the tutorial after making their character.
inline constexpr std::string_view kTutorialOfferedKey = "TutorialOffered";
