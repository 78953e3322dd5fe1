#pragma once
// A small haunted room on the bare kernel, stepped with fixed frames and traced to the log: what
// `make play` shows until the game's own scenes exist.

#include <filesystem>
#include <string>

#include "platform/core/runtime.h"

namespace sh::app {

struct KernelDemoOptions {
  int frames = 300;
  float frameDelta = 1.f / 60.f;
  std::uint32_t seed = 1;
  // Where the demo counts its runs (no preferences when empty).
  std::filesystem::path dataFolder;
  // A room server to meet other copies of the demo in (offline when empty). Frames then follow the
  // wall clock, so the network has time to answer.
  std::string server;
};

// Builds the demo scene in `runtime` and runs it; returns the number of log lines written.
int RunKernelDemo(Runtime& runtime, const KernelDemoOptions& options);

}  // namespace sh::app
