/*
 * Turns the command line's words into an AppOptions value and builds the matching help text.
 * ParseAppOptions walks the words once, and its branches check numbers and sizes through the two
 * small readers, which report failure by returning false. Words matched by no branch here go to
 * the bot option parser, and what that declines too ends the parse with an error. Nothing is acted
 * on here: help and asset checking are only flags for the caller.
 */
#include "app/app_options.h"

#include <charconv>

#include "platform/net/enet_transport.h"

namespace sh::app {

namespace {
// The whole text has to be one decimal number from 0 to max: "60" passes, while "", "60s", "+60"
// and "-1" fail. A number above max has already been written to out when false is returned, so out
// counts only on success.
bool ReadCount(const std::string& text, long max, long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 0 && out <= max;
}

// "1280x720", each side 16 to 8192.
bool ReadSize(const std::string& text, glm::ivec2& out) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long w = 0, h = 0;
  // The split is at the first x, so "1280x720x2" leaves "720x2" for the height and fails on the
  // leftover text.
  if (!ReadCount(text.substr(0, x), 8192, w) || !ReadCount(text.substr(x + 1), 8192, h)) return false;
  if (w < 16 || h < 16) return false;
  // Written only once both sides pass, so a refused size leaves the caller's value as it was.
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}
}  // namespace

// Kept in step by hand with the branches of ParseAppOptions. BotUsage() lands between two full
// lines, so its text has to end with a line break.
std::string AppUsage() {
  return "usage: shadowhill [--headless] [--frames N] [--screenshot FILE] [--size WxH] [--seed N]\n"
         "                  [--data-dir DIR] [--server HOST[:PORT]] [--assets DIR] [--check-assets] [--help]\n"
         "  --headless          no window: draw off screen (EGL), or not at all where there is no OpenGL\n"
         "  --frames N          frames to run at 60 per second (default: until the window closes;\n"
         "                      headless, pictures of the way into the game and of the house instead)\n"
         "  --screenshot FILE   save the last frame as PNG (runs 60 frames unless --frames says otherwise)\n"
         "  --size WxH          window or headless screen size in pixels (default 1280x720)\n"
         "  --seed N            random seed\n"
         "  --data-dir DIR      where preferences, downloads and F12 screenshots go\n"
         "                      (default $XDG_DATA_HOME/shadowhill)\n"
         "  --server HOST[:PORT] the room server for team play, kept in the settings (port 27960 unless\n"
         "                      given; 127.0.0.1:27960, the default, is hosted here when nobody answers)\n"
         "  --assets DIR        the packaged assets folder (default: the project's assets/)\n"
         "  --check-assets      load every packaged asset and scene, list what fails, and exit\n"
         + BotUsage() +
         "keys: menus: the mouse, or the number keys, the arrows, Enter and Escape (back); in the\n"
         "      house: WASD walk, mouse looks, F acts on what you aim at, E uses the tool in hand, Q\n"
         "      drops it, L flash light, T phrases, J journal; F11 fullscreen, F3 frame times, F12\n"
         "      screenshot, Escape frees the mouse (a click takes it back)\n";
}

// Reading starts at index 0, so args must come without the program name. When an option is
// repeated, the last one wins.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::filesystem::path defaultAssets,
                                          std::string& error) {
  AppOptions options;
  options.assets = std::move(defaultAssets);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // Only a peek at the next word; a branch that uses it steps i past it.
    const std::string value = hasValue ? args[i + 1] : std::string();
    long number = 0;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--check-assets") {
      options.checkAssets = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" && hasValue && ReadCount(value, 10'000'000, number)) {
      options.frames = static_cast<int>(number);
      ++i;
    } else if (arg == "--seed" && hasValue && ReadCount(value, 0xffffffffL, number)) {
      options.seed = static_cast<std::uint32_t>(number);
      ++i;
    } else if (arg == "--screenshot" && hasValue && !value.empty()) {
      options.screenshot = value;
      ++i;
    } else if (arg == "--size" && hasValue && ReadSize(value, options.size)) {
      ++i;
    } else if (arg == "--assets" && hasValue && !value.empty()) {
      options.assets = value;
      ++i;
    } else if (arg == "--data-dir" && hasValue && !value.empty()) {
      options.dataDir = value;
      ++i;
    } else if (arg == "--server" && hasValue) {
      std::string host;
      std::uint16_t port = 0;
      // The parse only checks the address: host and port are dropped and the text is kept as
      // typed.
      if (!ParseNetAddress(value, host, port)) {
        error = "--server wants HOST or HOST:PORT, got '" + value + "'";
        return std::nullopt;
      }
      options.server = value;
      ++i;
    } else if (ParseBotOption(args, i, options.bot, error)) {
      // The bot parser can claim an option and still reject it, which shows only in error, so
      // error should be empty on entry.
      if (!error.empty()) return std::nullopt;
    } else {
      // Known options with a missing or refused value also end here: "--size 10x720" fails the
      // minimum of 16 and is reported as '--size'.
      error = "unknown or incomplete option '" + arg + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace sh::app
