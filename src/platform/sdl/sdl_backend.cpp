#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/core/audio/sound_store.h"
#include "platform/core/image/image_store.h"
#include "platform/core/text/font.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/gl/gl_program.h"
#include "platform/sdl/gl_window.h"
#include "platform/sdl/heap_settings.h"
#include "platform/gl/renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_input.h"

namespace pf {

SdlBackend::SdlBackend()
    : window_(std::make_unique<sdl::GlWindow>()),
      input_(std::make_unique<sdl::SdlInput>()),
      audio_(std::make_unique<sdl::AudioDevice>()),
      pacer_(std::make_unique<sdl::FramePacer>()) {}

SdlBackend::~SdlBackend() { shutdown(); }

int SdlBackend::start(const std::string& caption, bool windowed) {
  shutdown();
  sdl::settleHeapForFrames();
  std::string error;
  if (!window_->open(caption, windowed && !fullscreen_, error)) {
    std::fprintf(stderr, "dorvane: window: %s\n", error.c_str());
    return -1;
  }
  if (!renderer_->create(gl::desktopGlProfile(), error)) {
    std::fprintf(stderr, "dorvane: renderer: %s\n", error.c_str());
    window_->close();
    return -1;
  }
  // The first thing the window shows is black, not an uninitialised buffer.
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  renderer_->blitToWindow(w, h);
  window_->show();
  window_->swap();
  input_->open(window_->window());
  input_->setPadLayout(padLayout_);
  audio_->open();
  // The font opens and effects decode in the background, pictures decode
  // when first drawn, and music streams: loading costs the game little, and
  // the first picture and the menu come sooner.
  decodeSoundsLazily(true);
  decodeImagesLazily(true);
  openFontInBackground();
  *pacer_ = sdl::FramePacer(SDL_GetPerformanceFrequency());
  pacer_->reset(SDL_GetPerformanceCounter());
  lastShown_ = SDL_GetPerformanceCounter();
  beginFrames();
  captured_.clear();
  started_ = true;
  return 0;
}

void SdlBackend::shutdown() {
  if (!started_) return;
  fullscreen_ = window_->fullscreen();
  decodeSoundsLazily(false);
  decodeImagesLazily(false);
  audio_->close();
  input_->close();
  renderer_->release();
  window_->close();
  started_ = false;
}

void SdlBackend::pumpMessages(InputState& in) {
  if (!started_) return;
  input_->pump(in);
  // An exposed or resized window gets the screen again while it is the
  // front buffer; drawing to the back buffer presents soon anyway, and its
  // screen may hold half a frame.
  if (input_->takeRedraw() && target_ == DrawTarget::Front) windowStale_ = true;
  platformKeys();
  showFront(false);
}

void SdlBackend::refreshInput(InputState& in) {
  if (!started_) return;
  input_->refresh(in);
  platformKeys();
  showFront(false);
}

// Between a present and the next drawing the screen holds what the window
// shows (pumps come right after presents, front drawing is the screen
// itself), so a screenshot taken here is what the player sees.
void SdlBackend::platformKeys() {
  if (input_->takeFullscreenToggle()) setFullscreen(!window_->fullscreen());
  if (input_->takeScreenshotRequest()) {
    std::string path, error;
    if (!sdl::screenshotPath(path, error) || !writeScreenshot(path, error))
      std::fprintf(stderr, "dorvane: screenshot not saved: %s\n", error.c_str());
    else
      std::fprintf(stderr, "dorvane: screenshot saved to %s\n", path.c_str());
  }
}

bool SdlBackend::writeScreenshot(const std::string& path, std::string& error) {
  std::vector<uint8_t> rgba;
  if (!readScreen(rgba)) {
    error = "no screen";
    return false;
  }
  return sdl::writePng(rgba, SCREEN_W, SCREEN_H, path, error);
}

void SdlBackend::setFullscreen(bool on) {
  fullscreen_ = on;
  if (started_) {
    window_->setFullscreen(on);
    // The letterbox changes with the window; the front buffer must follow.
    if (target_ == DrawTarget::Front) windowStale_ = true;
  }
}

bool SdlBackend::fullscreen() const { return started_ ? window_->fullscreen() : fullscreen_; }

void SdlBackend::setPadLayout(PadLayout layout) {
  padLayout_ = layout;
  input_->setPadLayout(layout);
}

size_t SdlBackend::controllerCount() const { return input_->controllerCount(); }

void SdlBackend::present() {
  if (!started_) return;
  // Fast forward: the frames in between are neither drawn (drawing()),
  // shown nor waited for, so the game runs `fastForward_` frames of logic
  // per frame the renderer draws, on the grid of 60 shown frames a second.
  if (++unshown_ < fastForward_) {
    renderer_->endFrame();
    return;
  }
  unshown_ = 0;
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  renderer_->blitToWindow(w, h);
  const uint64_t now = SDL_GetPerformanceCounter();
  const uint64_t deadline = pacer_->deadlineFor(now);
  if (pacing_) sdl::waitUntil(deadline);
  swapWindow();
  renderer_->endFrame();
  windowStale_ = false;
  lastShown_ = SDL_GetPerformanceCounter();
}

void SdlBackend::sleepRealMs(int ms) {
  if (!started_) return;
  showFront(true);
  if (ms > 0) SDL_Delay(Uint32(ms));
}

// Front-buffer drawing goes into the screen like any other and is copied to
// the window at the next pump, refresh or sleep - at most once per 1/60 s
// for the busy loops that pump without pausing, at once before a sleep.
void SdlBackend::showFront(bool force) {
  if (!windowStale_) return;
  const uint64_t now = SDL_GetPerformanceCounter();
  if (!force && now - lastShown_ < pacer_->period()) return;
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  renderer_->blitToWindow(w, h);
  swapWindow();
  windowStale_ = false;
  lastShown_ = SDL_GetPerformanceCounter();
}

// With DORVANE_TRACE_FRAMES set, every swap's time goes to stderr
// ("dorvane: frame NS", the monotonic clock in nanoseconds) for bench/pacing.
void SdlBackend::swapWindow() {
  static const bool trace = std::getenv("DORVANE_TRACE_FRAMES") != nullptr;
  if (capture_) window_->readBack(captured_, capturedW_, capturedH_);
  window_->swap();
  if (trace) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::fprintf(stderr, "dorvane: frame %lld\n", static_cast<long long>(ns));
  }
}

bool SdlBackend::windowPicture(std::vector<uint8_t>& rgba, int& w, int& h) const {
  if (captured_.empty()) return false;
  rgba = captured_;
  w = capturedW_;
  h = capturedH_;
  return true;
}

void SdlBackend::setCursorVisible(bool visible) {
  if (started_) input_->setCursorVisible(visible);
}

void SdlBackend::setMousePosition(int x, int y, InputState& in) {
  if (started_) input_->setMousePosition(x, y, in);
}

// Four times the sound in the time of one would reach the device in scraps
// (its queue is bounded): fast forward is silent instead. The mixer still
// runs, so what is playing when it ends is what would be playing anyway.
void SdlBackend::submitAudio(const float* interleaved, int frames) {
  if (started_ && fastForward_ == 1) audio_->submit(interleaved, frames);
}

bool SdlBackend::readScreen(std::vector<uint8_t>& rgba) {
  if (!started_) return false;
  renderer_->read(rgba);
  return true;
}

void SdlBackend::setLodOverride(int level) {
  if (renderer_) renderer_->setLodOverride(level);
}

SdlBackend::DrawCounts SdlBackend::takeDrawCounts() {
  const DrawCounts counts{gl::drawStats().drawCalls, gl::drawStats().triangles};
  gl::drawStats() = {};
  return counts;
}

bool SdlBackend::audioOpen() const { return audio_->isOpen(); }

int64_t SdlBackend::audioFramesSubmitted() const { return audio_->framesQueued() + audio_->framesDropped(); }

uint32_t SdlBackend::windowId() const {
  return window_->window() ? SDL_GetWindowID(window_->window()) : 0;
}

bool SdlBackend::relativeMouse() const { return input_->relative(); }

void installSdlBackend() { installBackend(std::make_unique<SdlBackend>()); }

SdlBackend* sdlBackend() { return dynamic_cast<SdlBackend*>(currentBackend()); }

}  // namespace pf
