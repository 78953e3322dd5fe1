/*
 * Turns the command line into an options struct, and holds the usage text that describes it. The
 * parser walks the arguments once, starting from the struct's defaults and the caller's assets
 * folder, and a later option overrides an earlier one. An option with a value takes the next
 * argument and skips it. The first argument that fits no branch ends parsing with an error.
 * Defaults quoted in the usage text are typed by hand, so they must be changed along with the
 * struct.
 */
#include "app/app_options.h"

#include <charconv>

#include "platform/net/enet_transport.h"

namespace sh::app {

namespace {
// The whole text must be a number from 0 to max: "12x" stops before the end and fails, as do an
// empty text and a leading space or plus sign.
bool ReadCount(const std::string& text, long max, long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 0 && out <= max;
}
}  // namespace

std::string AppUsage() {
  return "usage: shadowhill [--frames N] [--seed N] [--data-dir DIR] [--server HOST[:PORT]]\n"
         "                  [--assets DIR] [--check-assets] [--help]\n"
         "  --frames N          frames to run (default 300, at 60 per second)\n"
         "  --seed N            random seed\n"
         "  --data-dir DIR      where preferences and downloads live (default $XDG_DATA_HOME/shadowhill)\n"
         "  --server HOST[:PORT] join the room server there (port 27960 unless given; 127.0.0.1:27960\n"
         "                      is hosted in this game when nobody answers)\n"
         "  --assets DIR        the packaged assets folder (default: the project's assets/)\n"
         "  --check-assets      load every packaged asset and scene, list what fails, and exit\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::filesystem::path defaultAssets,
                                          std::string& error) {
  AppOptions options;
  options.assets = std::move(defaultAssets);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    const std::string value = hasValue ? args[i + 1] : std::string();
    long number = 0;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--check-assets") {
      options.checkAssets = true;
    } else if (arg == "--frames" && hasValue && ReadCount(value, 10'000'000, number)) {
      options.frames = static_cast<int>(number);
      ++i;
    } else if (arg == "--seed" && hasValue && ReadCount(value, 0xffffffffL, number)) {
      options.seed = static_cast<std::uint32_t>(number);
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
      // Only checks the form; host and port are thrown away and the text is stored as given.
      if (!ParseNetAddress(value, host, port)) {
        error = "--server wants HOST or HOST:PORT, got '" + value + "'";
        return std::nullopt;
      }
      options.server = value;
      ++i;
    } else {
      // A bad value ends up here too, because its check is part of the branch condition: "--frames
      // abc" is reported as '--frames'.
      error = "unknown or incomplete option '" + arg + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace sh::app
