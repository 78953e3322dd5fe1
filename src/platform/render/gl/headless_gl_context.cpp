/*
 * Opens a desktop OpenGL 3.3 core context through EGL without any window or surface. Create tests
 * each requirement in turn and returns null with the reason at the first one that fails; on
 * success the context has been made current on the calling thread. Having no default framebuffer,
 * it can only be drawn into through framebuffer objects.
 */
#include "platform/render/gl/headless_gl_context.h"

#include <epoxy/egl.h>

namespace sh::gl {

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::Create(std::string& error) {
  if (!epoxy_has_egl()) {
    error = "no EGL library";
    return nullptr;
  }
  // Asked without a display, this lists what EGL itself supports, which must be known before the
  // platform call below.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return nullptr;
  }
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    error = "EGL could not open the surfaceless display";
    return nullptr;
  }
  // EGL starts out bound to OpenGL ES; without this call the context would be asked for from the
  // wrong API.
  if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context") || !eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL offers no surfaceless desktop OpenGL context";
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    error = "EGL could not make an OpenGL 3.3 core context";
    return nullptr;
  }
  std::unique_ptr<HeadlessGlContext> made(new HeadlessGlContext());
  made->display_ = display;
  made->context_ = context;
  made->MakeCurrent();
  return made;
}

void HeadlessGlContext::MakeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

HeadlessGlContext::~HeadlessGlContext() {
  // A context that is still current is not really destroyed until it is released, so release comes
  // first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  // The display is one per process and other contexts may still use it: it stays initialised.
}

}  // namespace sh::gl
