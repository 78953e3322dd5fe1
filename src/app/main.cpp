// shadowhill: the game's entry point.

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "app/kernel_demo.h"

namespace {

void PrintHelp() {
  std::cout << "usage: shadowhill [--frames N] [--seed N] [--help]\n"
               "  --frames N   frames to run (default 300, at 60 per second)\n"
               "  --seed N     random seed\n";
}

bool ReadInt(std::string_view text, int& out) {
  char* end = nullptr;
  const std::string copy(text);
  const long value = std::strtol(copy.c_str(), &end, 10);
  if (end == copy.c_str() || *end != '\0' || value < 0 || value > 10'000'000) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  sh::app::KernelDemoOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    int value = 0;
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--frames" && i + 1 < argc && ReadInt(argv[i + 1], value)) {
      options.frames = value;
      ++i;
    } else if (arg == "--seed" && i + 1 < argc && ReadInt(argv[i + 1], value)) {
      options.seed = static_cast<std::uint32_t>(value);
      ++i;
    } else {
      std::cerr << "shadowhill: unknown or incomplete option '" << arg << "'\n";
      PrintHelp();
      return 2;
    }
  }
  sh::Runtime runtime("shadowhill", options.seed);
  runtime.Log().SetEcho(true);
  sh::app::RunKernelDemo(runtime, options);
  return 0;
}
