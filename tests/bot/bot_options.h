// The options every single-bot mission test starts from: the shipped assets, a fresh data folder,
// seed 5 and the bot switched on. Each test then sets the bot's own knobs (bravery, minutes, errs).
#pragma once

#include <filesystem>

#include "app/bot_run.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs

namespace sh::test {

inline sh::app::AppOptions BotMissionOptions(const TempFolder& data) {
  sh::app::AppOptions options;
  options.assets = std::filesystem::path(SH_SOURCE_DIR) / "assets";
  options.dataDir = data.Path().string();
  options.seed = 5;
  options.bot.enabled = true;
  return options;
}

}  // namespace sh::test
