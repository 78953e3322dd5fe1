/*
 * Chooses the data folder from three candidates in falling priority, taking the environment's
 * values as arguments.
 */
#include "platform/prefs/data_folder.h"

#include <cstdlib>

namespace sh {
namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable becomes an empty view, since a string_view must not be built from null.
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::optional<std::filesystem::path> ResolveDataFolder(std::string_view overrideDir,
                                                       std::string_view xdgDataHome, std::string_view home) {
  // A relative override is taken against the current directory, while relative environment values
  // are skipped below.
  if (!overrideDir.empty()) return std::filesystem::absolute(std::filesystem::path(overrideDir));
  std::filesystem::path xdg(xdgDataHome);
  if (!xdgDataHome.empty() && xdg.is_absolute()) return xdg / kDataFolderName;
  std::filesystem::path homePath(home);
  if (!home.empty() && homePath.is_absolute()) return homePath / ".local" / "share" / kDataFolderName;
  return std::nullopt;
}

std::optional<std::filesystem::path> DataFolderFromEnvironment(std::string_view overrideDir) {
  return ResolveDataFolder(overrideDir, Env("XDG_DATA_HOME"), Env("HOME"));
}

}  // namespace sh
