/*
 * Runs the game for a set number of frames without a window. The constructor gives the render
 * system and the input the same size, then chooses between an offscreen OpenGL renderer and the
 * null one. Run steps the runtime by a constant delta, and the destructor takes the renderer down
 * before its context. A held context_ is what marks the host as drawing.
 */
#include "platform/app/headless_host.h"

#include <chrono>
#include <thread>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/headless_gl_context.h"
#include "platform/render/render_system.h"

namespace sh::app {

HeadlessHost::HeadlessHost(Runtime& runtime, const HeadlessOptions& options) : runtime_(runtime) {
  RenderSystem& render = RenderSystem::Of(runtime_);
  render.SetScreenSize(options.size);
  Input::Of(runtime_).SetWindowSize(glm::vec2(options.size));
  if (!options.useGl) {
    render.SetRenderer(nullptr);
    return;
  }
  std::string error;
  context_ = gl::HeadlessGlContext::Create(error);
  std::unique_ptr<gl::GlRenderer> renderer;
  if (context_) renderer = gl::GlRenderer::Create(runtime_.Log(), gl::Screen::Offscreen, error);
  if (!renderer) {
    runtime_.Log().Warning("Headless: no OpenGL ({0}); drawing nothing with the null renderer", error);
    // The context may have been created although the renderer failed. Dropping it keeps Drawing()
    // false and leaves the destructor nothing to do.
    context_.reset();
    render.SetRenderer(nullptr);
    return;
  }
  runtime_.Log().Info("Headless {0} x {1} on {2}", options.size.x, options.size.y, renderer->Description());
  render.SetRenderer(std::move(renderer));
}

HeadlessHost::~HeadlessHost() {
  if (context_) {
    context_->MakeCurrent();
    RenderSystem::Of(runtime_).SetRenderer(nullptr);  // its GL objects go while the context is current
  }
}

HostResult HeadlessHost::Run(const HostRun& run) {
  using Clock = std::chrono::steady_clock;
  const int frames = run.frames > 0 ? run.frames : 1;
  const float delta = run.fixedDelta > 0.f ? run.fixedDelta : 1.f / 60.f;
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(delta));
  HostResult result;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    runtime_.Frame(delta);
    ++result.frames;
    // The deadline counts from the start, not from the previous frame, so sleep errors do not add
    // up and a slow frame is caught up by shorter waits. At a delta of 1/60, the third frame waits
    // until about 50 ms after the start.
    if (run.paced) std::this_thread::sleep_until(start + step * (i + 1));
  }
  if (!run.screenshot.empty()) result.screenshotSaved = SaveScreenshot(RenderSystem::Of(runtime_), run.screenshot, runtime_.Log());
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

}  // namespace sh::app
