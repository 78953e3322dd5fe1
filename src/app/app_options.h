#pragma once
// The game's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/bot_options.h"

namespace sh::app {

struct AppOptions {
  int frames = 0;                 // 0: until the window closes (headless: the house's pictures)
  std::uint32_t seed = 1;
  std::filesystem::path assets;   // packaged assets folder
  std::string dataDir;            // empty: the XDG data folder
  std::string server;             // empty: play offline
  bool headless = false;
  std::filesystem::path screenshot;  // save the last frame here
  glm::ivec2 size{1280, 720};     // window, or headless screen, in pixels
  bool checkAssets = false;
  bool help = false;
  BotOptions bot;
};

// Parses argv; null with `error` set when an option is unknown or its value is missing or bad.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::filesystem::path defaultAssets,
                                          std::string& error);

std::string AppUsage();

}  // namespace sh::app
