#pragma once
// The command line of a scripted player: `--bot` plays a mission with no person at the controls,
// alone, or with `--team NAME --players N` in a team of that many over the room server; `--report
// FILE` writes what the mission came to as JSON; `--errs` and `--brave` set how it plays and
// `--minutes` when it heads home.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace sh::app {

struct BotOptions {
  bool enabled = false;
  std::string team;         // empty: single play
  int players = 1;          // team members the leader waits for
  std::filesystem::path report;
  float errs = 0.1f;
  float brave = 0.5f;
  float minutes = 8.f;      // simulated minutes before the bot heads for the truck
  float maxMinutes = 20.f;  // simulated minutes of mission after which the run stops, ended or not
  float timeScale = 1.f;    // simulated seconds per real second over a network (alone: unpaced)
};

// Reads the bot option at args[i] (and its value, moving i on); false when args[i] is none of them.
// A bad value sets `error`.
bool ParseBotOption(const std::vector<std::string>& args, std::size_t& i, BotOptions& options, std::string& error);

// Usage lines for the bot's options.
std::string BotUsage();

}  // namespace sh::app
