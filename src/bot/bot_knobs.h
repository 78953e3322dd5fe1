#pragma once
// How a scripted player plays: how often it errs (a wrong mark in the journal, a wrong turn, a
// shaky hand on the stick) and how brave it is (how long it stays in a room and how near a hunting
// ghost may come before it runs to hide). Both run 0..1.

#include <cstdint>

namespace bot {

struct BotKnobs {
  float errs = 0.1f;
  float brave = 0.5f;
  std::uint32_t seed = 1;  // the bot's own draws; the game's generator must agree between peers
};

}  // namespace bot
