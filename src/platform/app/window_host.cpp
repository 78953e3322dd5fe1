/*
 * Opens an SDL window with an OpenGL context, gives the runtime a GL renderer for it, and drives
 * the frame loop until a quit request or the frame limit. Each pass feeds SDL's events into Input,
 * applies what Input asks of the mouse and keyboard, steps the runtime, takes due screenshots and
 * swaps. Parts holds the SDL state that these steps share. Teardown runs in the reverse order,
 * because the renderer needs its context and the context needs its window.
 */
#include "platform/app/window_host.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/app/frame_overlay.h"
#include "platform/app/sdl_events.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_overlay.h"

namespace sh::app {

// cursorLocked and textInput remember what SDL was last told, so ApplyInputWishes calls SDL only
// on a change. screenshotDue carries an F12 press from PumpEvents to the end of the same frame in
// Run.
struct WindowHost::Parts {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  bool cursorLocked = false;
  bool textInput = false;
  bool screenshotDue = false;
  SdlEventFeeder feeder;
  std::unique_ptr<FrameTimeOverlay> overlay;
};

// When Open fails partway, the host is destroyed here, so the destructor has to cope with a
// missing overlay, context or window.
std::unique_ptr<WindowHost> WindowHost::Create(Runtime& runtime, const WindowOptions& options, std::string& error) {
  std::unique_ptr<WindowHost> host(new WindowHost(runtime));
  if (!host->Open(options, error)) return nullptr;
  return host;
}

WindowHost::WindowHost(Runtime& runtime) : runtime_(runtime), parts_(std::make_unique<Parts>()) {}

bool WindowHost::Open(const WindowOptions& options, std::string& error) {
  // Touches arrive as fingers; the mouse events SDL would make up from them are dropped anyway.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  Parts& p = *parts_;
  p.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                              options.size.y, flags);
  if (!p.window) {
    error = std::string("SDL window: ") + SDL_GetError();
    return false;
  }
  p.context = SDL_GL_CreateContext(p.window);
  if (!p.context) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(p.window, p.context);
  // True only when vsync was asked for and the driver accepted it; otherwise Run paces the frames
  // itself. The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent.
  p.vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  auto renderer = gl::GlRenderer::Create(runtime_.Log(), gl::Screen::Window, error);
  if (!renderer) return false;
  // Copied out before the renderer is moved away, for the overlay and the log line below.
  const std::string description = renderer->Description();
  RenderSystem::Of(runtime_).SetRenderer(std::move(renderer));
  SDL_StopTextInput();  // until a text field asks for it
  p.overlay = std::make_unique<FrameTimeOverlay>(description);
  ScreenOverlays::Of(runtime_).Add(*p.overlay);
  UpdateSizes();
  runtime_.Log().Info("Window {0} x {1} on {2}{3}", DrawableSize().x, DrawableSize().y, description,
                      p.vsync ? "" : "; no vsync, frames held to 60 per second");
  return true;
}

WindowHost::~WindowHost() {
  Parts& p = *parts_;
  // The overlay was registered by reference and belongs to Parts, so it has to be unregistered
  // before Parts is freed.
  if (p.overlay) ScreenOverlays::Of(runtime_).Remove(*p.overlay);
  if (p.context) {
    SDL_GL_MakeCurrent(p.window, p.context);
    RenderSystem::Of(runtime_).SetRenderer(nullptr);  // its GL objects go while the context is current
    SDL_GL_DeleteContext(p.context);
  }
  if (p.window) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_DestroyWindow(p.window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 WindowHost::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(parts_->window, &w, &h);
  // Never below 1 on either axis, so a drawable reported as 0 x 0 becomes 1 x 1 and no size passed
  // on is zero.
  return {std::max(w, 1), std::max(h, 1)};
}

// The renderer and Input get the same pixel size, which keeps pointer positions in step with what
// is drawn.
void WindowHost::UpdateSizes() {
  const glm::ivec2 size = DrawableSize();
  RenderSystem::Of(runtime_).SetScreenSize(size);
  Input::Of(runtime_).SetWindowSize(glm::vec2(size));
}

bool WindowHost::Fullscreen() const {
  // The desktop fullscreen flag spans several bits, one of them shared with exclusive fullscreen,
  // so the whole mask is compared rather than tested for nonzero.
  return (SDL_GetWindowFlags(parts_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowHost::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(parts_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateSizes();
}

bool WindowHost::FrameOverlayVisible() const { return parts_->overlay->Visible(); }

void WindowHost::ApplyInputWishes() {
  Parts& p = *parts_;
  const Input& input = Input::Of(runtime_);
  if (input.CursorLocked() != p.cursorLocked) {
    p.cursorLocked = input.CursorLocked();
    SDL_SetRelativeMouseMode(p.cursorLocked ? SDL_TRUE : SDL_FALSE);
  }
  // Typed text only while a text field wants it (on a phone this is its on-screen keyboard).
  if (input.TextInputActive() != p.textInput) {
    p.textInput = input.TextInputActive();
    if (p.textInput)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

bool WindowHost::PumpEvents(const HostRun& run) {
  Parts& p = *parts_;
  Input& input = Input::Of(runtime_);
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(p.window, &windowW, &windowH);
  const glm::vec2 drawable(DrawableSize());
  // A 2560 x 1440 drawable in a 1280 x 720 window gives (2, 2). A window with a zero side falls
  // back to (1, 1) instead of dividing by zero.
  const glm::vec2 perPoint = windowW > 0 && windowH > 0 ? drawable / glm::vec2(windowW, windowH) : glm::vec2(1.f);
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const unsigned requests = p.feeder.Feed(event, input, drawable, perPoint);
    // A quit doesn't stop the loop: the remaining queued events are still handled before false is
    // returned.
    if (requests & kQuit) open = false;
    if (requests & kResized) UpdateSizes();
    if (requests & kToggleFullscreen) ToggleFullscreen();
    if (requests & kToggleFrameOverlay) p.overlay->Toggle();
    if (requests & kScreenshot) {
      if (run.dataFolder.empty())
        runtime_.Log().Warning("No data folder: F12 screenshots are off");
      else
        p.screenshotDue = true;
    }
  }
  return open;
}

HostResult WindowHost::Run(const HostRun& run) {
  Parts& p = *parts_;
  using Clock = std::chrono::steady_clock;
  HostResult result;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  constexpr std::chrono::duration<double> kFrameCap(1.0 / 60.0);
  // A frame count of 0 means no limit.
  while (run.frames == 0 || result.frames < run.frames) {
    if (!PumpEvents(run)) break;
    ApplyInputWishes();
    const Clock::time_point now = Clock::now();
    const float measured = std::chrono::duration<float>(now - last).count();
    last = now;
    // A positive fixed step wins. Otherwise the first frame takes 1/60 s, since no earlier frame
    // exists to measure from, and later ones take the real time since the previous frame.
    const float delta = run.fixedDelta > 0.f ? run.fixedDelta : (result.frames == 0 ? 1.f / 60.f : measured);
    runtime_.Frame(delta);
    ++result.frames;
    // The overlay gets real time even under a fixed step: with a step of 0.02 s and frames 0.005 s
    // apart, it records 0.005.
    p.overlay->Record(result.frames == 1 ? 1.f / 60.f : measured, RenderSystem::Of(runtime_).LastFrameStats());
    // Screenshots come before the swap, after which OpenGL leaves the back buffer undefined.
    if (p.screenshotDue) {
      p.screenshotDue = false;
      SaveScreenshot(RenderSystem::Of(runtime_), NextScreenshotPath(run.dataFolder), runtime_.Log());
    }
    // Taken on the last frame of a limited run; an unlimited run, or one closed early, never gets
    // here with equal counts.
    if (!run.screenshot.empty() && result.frames == run.frames)
      result.screenshotSaved = SaveScreenshot(RenderSystem::Of(runtime_), run.screenshot, runtime_.Log());
    SDL_GL_SwapWindow(p.window);
    // Counted from the frame's start, so 5 ms of work leaves about 11.7 ms of sleep, and a frame
    // over 16.7 ms doesn't sleep at all.
    if (!p.vsync) std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(kFrameCap));
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

}  // namespace sh::app
