#pragma once
// Where the game keeps what it stores on the device: preferences and downloaded content.

#include <filesystem>
#include <optional>
#include <string_view>

namespace sh {

inline constexpr std::string_view kDataFolderName = "shadowhill";

// `overrideDir` (the game's --data-dir) wins when not empty; then $XDG_DATA_HOME/shadowhill when that
// is an absolute path (the XDG rule: relative values are ignored); then $HOME/.local/share/shadowhill.
// Nothing when none of them gives an absolute folder.
std::optional<std::filesystem::path> ResolveDataFolder(std::string_view overrideDir,
                                                       std::string_view xdgDataHome, std::string_view home);

// The same, reading XDG_DATA_HOME and HOME from the environment.
std::optional<std::filesystem::path> DataFolderFromEnvironment(std::string_view overrideDir = {});

}  // namespace sh
