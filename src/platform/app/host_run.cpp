/*
 * Turns the rendered screen into a PNG file and picks names for new screenshots. SaveScreenshot
 * reads the screen back and hands it to SavePng, which logs the reason for a failure itself, so
 * its caller just passes the false on.
 */
#include "platform/app/host_run.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/media/png_codec.h"
#include "platform/render/render_system.h"

namespace sh::app {

bool SavePng(const Image& image, const std::filesystem::path& file, Log& log) {
  std::string error;
  const std::vector<std::uint8_t> png = EncodePng(image, &error);
  if (png.empty()) {
    log.Error("Screenshot '{0}' not saved: {1}", file.string(), error);
    return false;
  }
  std::error_code ec;
  // The error code keeps a failure here from throwing; a folder that is still missing then shows
  // up as a stream that did not open.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    log.Error("Screenshot '{0}' not saved: the file cannot be written", file.string());
    return false;
  }
  return true;
}

bool SaveScreenshot(RenderSystem& render, const std::filesystem::path& file, Log& log) {
  const Image image = render.ReadScreen();
  if (!SavePng(image, file, log)) return false;
  log.Info("Saved screenshot {0} ({1} x {2})", file.string(), image.width, image.height);
  return true;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dataFolder) {
  const std::filesystem::path folder = dataFolder / "Screenshots";
  // Counting restarts at 1 on each call, so gaps are filled: with 0001 and 0003 present, the
  // answer is 0002. Nothing is created here, and the same path comes back until a file is saved
  // there.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "shadowhill-%04d.png", n);
    std::error_code ec;
    if (!std::filesystem::exists(folder / name, ec)) return folder / name;
  }
}

}  // namespace sh::app
