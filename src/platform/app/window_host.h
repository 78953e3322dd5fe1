#pragma once
// The game in a window: SDL2 window with an OpenGL 3.3 core context, vsync (a 60 Hz cap where the
// driver has none), the runtime's frame loop at real time, the runtime's Input fed from SDL, and the
// desktop keys: F11 fullscreen, F3 frame times, F12 a screenshot into the data folder, Escape lets go
// of a captured mouse. The mouse is captured (relative mode, cursor hidden) while Input says so, and
// typed text is taken while Input's text input is active.
//
// While the host lives, the runtime's RenderSystem draws with its GL renderer; the host hands the
// runtime back with the null renderer.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/app/host_run.h"
#include "platform/app/screen_mode.h"

namespace sh {
class Runtime;
}

namespace sh::app {

struct WindowOptions {
  std::string title = "Shadow Hill";
  glm::ivec2 size{1280, 720};
  bool fullscreen = false;
  bool vsync = true;
};

class WindowHost : public ScreenMode {
 public:
  // Null, with the reason in `error`, when there is no display or no OpenGL 3.3.
  static std::unique_ptr<WindowHost> Create(Runtime& runtime, const WindowOptions& options, std::string& error);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  HostResult Run(const HostRun& run);

  bool Fullscreen() const override;
  void SetFullscreen(bool fullscreen) override;
  bool FrameOverlayVisible() const;
  // What the window's drawable measures now, in pixels.
  glm::ivec2 DrawableSize() const;

 private:
  struct Parts;
  explicit WindowHost(Runtime& runtime);
  bool Open(const WindowOptions& options, std::string& error);
  // Polls SDL's events; false once the window should close.
  bool PumpEvents(const HostRun& run);
  // Capture the mouse and take typed text as the runtime's Input asks.
  void ApplyInputWishes();
  void UpdateSizes();

  Runtime& runtime_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace sh::app
