/*
 * Turns the bot's command-line words into BotOptions fields, one option per call. ParseBotOption
 * claims a word it knows, moves the caller's index on to the value, checks that value and stores
 * it. A true result means only that the word was recognised, so the caller has to look at the
 * error string as well. A rejected value leaves its field as it was.
 */
#include "app/bot_options.h"

#include <charconv>

namespace sh::app {

namespace {

// The whole text must be one number: "4x" and an empty text fail because from_chars has to succeed
// and stop exactly at the end. NaN parses but fails the range comparisons. `out` may already be
// written when the range check says no.
bool ReadNumber(const std::string& text, float min, float max, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= min && out <= max;
}

// A team name is a room name: short, printable, no blanks at its ends.
bool GoodTeamName(const std::string& name) {
  // The limit of 32 counts bytes, not letters, and bytes from 0x80 up pass below, so UTF-8 names
  // are accepted.
  if (name.empty() || name.size() > 32 || name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

bool ParseBotOption(const std::vector<std::string>& args, std::size_t& i, BotOptions& options, std::string& error) {
  const std::string& arg = args[i];
  if (arg == "--bot") {
    options.enabled = true;
    return true;
  }
  const bool known = arg == "--team" || arg == "--players" || arg == "--report" || arg == "--errs" || arg == "--brave" ||
                     arg == "--minutes" || arg == "--max-minutes" || arg == "--time-scale";
  if (!known) return false;
  if (i + 1 >= args.size()) {
    error = arg + " wants a value";
    return true;
  }
  const std::string& value = args[++i];
  float number = 0.f;
  if (arg == "--team") {
    if (GoodTeamName(value)) options.team = value;
    else error = "--team wants a name of 1 to 32 printable characters, got '" + value + "'";
  } else if (arg == "--report") {
    if (!value.empty()) options.report = value;
    else error = "--report wants a file";
  } else if (arg == "--players") {
    // The cast to int and back turns fractions away: 2.5 becomes 2 and no longer matches, while
    // "3.0" is taken as 3.
    if (ReadNumber(value, 1.f, 4.f, number) && number == static_cast<float>(static_cast<int>(number))) options.players = static_cast<int>(number);
    else error = "--players wants 1 to 4, got '" + value + "'";
  } else {
    // Four numeric options are left here. The lower bound of 0.01 keeps the time scale above zero,
    // which matters because RunBot divides by it.
    const bool knob = arg == "--errs" || arg == "--brave";
    const float max = knob ? 1.f : (arg == "--time-scale" ? 100.f : 600.f);
    if (!ReadNumber(value, knob ? 0.f : 0.01f, max, number)) {
      error = arg + " wants a number from " + (knob ? "0 to 1" : "0.01 to " + std::to_string(static_cast<int>(max))) + ", got '" + value + "'";
    } else if (arg == "--errs") {
      options.errs = number;
    } else if (arg == "--brave") {
      options.brave = number;
    } else if (arg == "--minutes") {
      options.minutes = number;
    } else if (arg == "--max-minutes") {
      options.maxMinutes = number;
    } else {
      options.timeScale = number;
    }
  }
  return true;
}

std::string BotUsage() {
  return "  --bot               a scripted player plays a mission (alone unless --team is given)\n"
         "  --team NAME --players N  meet N bots in the team NAME on --server (the first to come leads)\n"
         "  --report FILE       write the mission's results as JSON when the run ends\n"
         "  --errs X --brave X  how often the bot errs and how brave it is (0 to 1; 0.1 and 0.5)\n"
         "  --minutes M         simulated minutes before the bot drives home (8); --max-minutes M stops\n"
         "                      the run (20); --time-scale S: simulated seconds per real second online (1)\n";
}

}  // namespace sh::app
