/*
 * Brings up EGL step by step, each failure leaving its own message in `error` and returning
 * nullptr. What has been made so far belongs to Impl, whose destructor cleans up after an early
 * return as well as at the end of a context's life. With no surface there is no default
 * framebuffer, so drawing needs a framebuffer object.
 */
#include "engine/window/view3d/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace tervanel::view3d {

struct OffscreenContext::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;

  ~Impl() {
    if (display == EGL_NO_DISPLAY) return;
    // Released first, because EGL puts off destroying a context while it is still current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    // The display stays initialised: the platform's display is one per
    // process, shared by every context made on it, and terminating it
    // unloads the driver while later contexts may still want it.
  }
};

OffscreenContext::OffscreenContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OffscreenContext::~OffscreenContext() = default;

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (!epoxy_has_egl()) {
    error = "no EGL library";
    return nullptr;
  }
  // Asking with EGL_NO_DISPLAY queries the client extensions, which exist before there is a
  // display.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform";
    return nullptr;
  }
  impl->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (impl->display == EGL_NO_DISPLAY || !eglInitialize(impl->display, &major, &minor)) {
    // Tells Impl's destructor that there is nothing to undo.
    impl->display = EGL_NO_DISPLAY;
    error = "the surfaceless EGL display does not start";
    return nullptr;
  }
  // Must precede the context's creation: eglCreateContext makes a context for the bound API, which
  // is OpenGL ES by default.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL offers no desktop GL";
    return nullptr;
  }
  // The surface type is set to 0 because EGL otherwise asks for configs that can draw to windows.
  const EGLint configWanted[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  eglChooseConfig(impl->display, configWanted, &config, 1, &found);
  const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // Without a matching config the context is tried with none, which EGL drivers may accept.
  impl->context = eglCreateContext(impl->display, found > 0 ? config : EGL_NO_CONFIG_KHR,
                                   EGL_NO_CONTEXT, contextWanted);
  if (impl->context == EGL_NO_CONTEXT) {
    error = "no GL 3.3 core context on the surfaceless display";
    return nullptr;
  }
  std::unique_ptr<OffscreenContext> made(new OffscreenContext(std::move(impl)));
  if (!made->makeCurrent()) {
    error = "the surfaceless GL context cannot be made current";
    return nullptr;
  }
  return made;
}

bool OffscreenContext::makeCurrent() {
  return eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context) == EGL_TRUE;
}

}  // namespace tervanel::view3d
