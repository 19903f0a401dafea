#include "platform/sdl/gl_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/sdl/display_loss.h"

namespace pf::sdl {

namespace {

// SDL falls back to drivers that show nothing (offscreen, dummy) when no
// display answers; the game must fail to start instead. Asking for one by
// name in SDL_VIDEODRIVER still works (headless tools).
bool showsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (!driver) return false;
  const bool invisible = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
  return !invisible || (requested && SDL_strcasestr(requested, driver));
}

// A display server that has just lost its last client resets and refuses
// connections for a moment (Xvfb does, for up to ~0.5 s). When a display
// is named, keep asking for a short while; without one, fail at once.
bool initVideo(std::string& error) {
  const bool displayNamed = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
  const Uint64 giveUp = SDL_GetTicks64() + 700;
  for (;;) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      if (showsWindows()) return true;
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      error = "no display";
    } else {
      error = SDL_GetError();
    }
    if (!displayNamed || SDL_GetTicks64() >= giveUp) return false;
    SDL_Delay(20);
  }
}

}  // namespace

bool x11WindowSize(SDL_Window* window, int& w, int& h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes shown{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &shown) || shown.width <= 0 ||
      shown.height <= 0)
    return false;
  w = shown.width;
  h = shown.height;
  return true;
}

GlWindow::~GlWindow() { close(); }

bool GlWindow::open(const std::string& caption, bool windowed, std::string& error) {
  close();
  if (!initVideo(error)) return false;
  video_ = true;
  endProgramOnDisplayLoss();
  treatHangupAsClose();
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only receives finished pictures; depth lives in the screen target.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W,
                             SCREEN_H, flags);
  if (!window_) {
    error = SDL_GetError();
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, SCREEN_W / 4, SCREEN_H / 4);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = SDL_GetError();
    close();
    return false;
  }
  if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) {
    error = "OpenGL 3.3 core is not available";
    close();
    return false;
  }
  // A hint only: presentation is paced by the clock whether or not it holds.
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  return true;
}

void GlWindow::show() {
  if (!window_) return;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

void GlWindow::setFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    SDL_Log("dorvane: full screen: %s", SDL_GetError());
    return;
  }
  // Without a window manager nothing gives the window its old size back.
  if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

bool GlWindow::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GlWindow::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  video_ = false;
}

void GlWindow::drawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_ && !x11WindowSize(window_, w, h)) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void GlWindow::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void GlWindow::readBack(std::vector<uint8_t>& rgba, int& w, int& h) const {
  drawableSize(w, h);
  const size_t row = size_t(w) * 4;
  std::vector<uint8_t> upsideDown(row * size_t(h));
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
  rgba.resize(upsideDown.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(&upsideDown[size_t(h - 1 - y) * row], row, &rgba[size_t(y) * row]);
}

}  // namespace pf::sdl
