#pragma once
// What both hosts share: how long to run, how time advances, and the screenshots they save.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/media/image.h"

namespace sh {
class Log;
class RenderSystem;
}

namespace sh::app {

struct HostRun {
  int frames = 0;            // 0: until the window closes (the headless host runs 1 frame then)
  float fixedDelta = 0.f;    // seconds per frame; 0: real time as measured (the window host)
  bool paced = false;        // headless: keep frames to real time (a network peer needs the time to pass)
  std::filesystem::path screenshot;   // the last frame is saved here as PNG when set
  std::filesystem::path dataFolder;   // F12 screenshots go to its Screenshots/ (none when empty)
};

// What a run did.
struct HostResult {
  int frames = 0;
  double seconds = 0.0;   // real time the frames took
  bool screenshotSaved = false;
};

// Writes the picture as PNG, making the folder; false with the reason logged.
bool SavePng(const Image& image, const std::filesystem::path& file, Log& log);
// The screen as last drawn, to `file`; logs "Saved screenshot FILE (W x H)".
bool SaveScreenshot(RenderSystem& render, const std::filesystem::path& file, Log& log);
// The next free "Screenshots/shadowhill-NNNN.png" under `dataFolder`.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dataFolder);

}  // namespace sh::app
