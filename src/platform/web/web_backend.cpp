#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "platform/core/audio/sound_store.h"
#include "platform/core/image/image_store.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/renderer.h"
#include "platform/web/frame_clock.h"
#include "platform/web/web_input.h"

extern "C" {
double dorvane_now_ms();
void dorvane_wait_frame(double tick, double marginMs);
void dorvane_canvas_size(int* w, int* h);
void dorvane_set_title(const char* utf8);
void dorvane_audio_submit(const float* interleaved, int frames);
void dorvane_set_fullscreen(int on);
int dorvane_is_fullscreen();
void dorvane_note_present(double count, double busyMs);
}

namespace pf {

WebBackend::WebBackend()
    : input_(std::make_unique<web::WebInput>()),
      clock_(std::make_unique<web::FrameClock>()) {}

WebBackend::~WebBackend() { shutdown(); }

int WebBackend::start(const std::string& caption, bool) {
  shutdown();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;  // the game draws into its own 640 x 480 target
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
  if (context <= 0) {
    std::fprintf(stderr, "dorvane: WebGL 2 is not available\n");
    return -1;
  }
  emscripten_webgl_make_context_current(context);
  context_ = context;
  std::string error;
  if (!renderer_->create(gl::webGlProfile(), error)) {
    std::fprintf(stderr, "dorvane: renderer: %s\n", error.c_str());
    emscripten_webgl_destroy_context(context);
    context_ = 0;
    return -1;
  }
  dorvane_set_title(caption.c_str());
  input_->open();
  // As on the desktop: music streams, pictures decode when first drawn.
  decodeSoundsLazily(true);
  decodeImagesLazily(true);
  if (fullscreen_) dorvane_set_fullscreen(1);
  clock_->reset(dorvane_now_ms());
  lastShownMs_ = dorvane_now_ms();
  beginFrames();
  started_ = true;
  blit();  // black, not an uninitialised canvas
  return 0;
}

void WebBackend::shutdown() {
  if (!started_) return;
  decodeSoundsLazily(false);
  decodeImagesLazily(false);
  input_->close();
  renderer_->release();
  emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
  context_ = 0;
  started_ = false;
}

void WebBackend::pumpMessages(InputState& in) {
  if (!started_) return;
  input_->pump(in);
  showFront(false);
}

void WebBackend::refreshInput(InputState& in) {
  if (!started_) return;
  input_->refresh(in);
  showFront(false);
}

void WebBackend::blit() {
  int w = 0, h = 0;
  dorvane_canvas_size(&w, &h);
  renderer_->blitToWindow(w, h);
}

// One animation frame for the page: the canvas shows what was blit, and the
// page's events are delivered meanwhile.
void WebBackend::yieldFrame() { dorvane_wait_frame(0, 0); }

void WebBackend::present() {
  if (!started_) return;
  // The figures: frames, and the time the game's own work took between
  // its waits (updating and drawing; the GPU's share shows only where a
  // call waits for it).
  static int64_t presents = 0;
  const double begin = dorvane_now_ms();
  if (resumedMs_ > 0) busyMs_ += begin - resumedMs_;
  dorvane_note_present(double(++presents), busyMs_);
  blit();
  if (++unshown_ < fastForward_) {
    renderer_->endFrame();
    resumedMs_ = dorvane_now_ms();
    busyMs_ += resumedMs_ - begin;
    return;
  }
  unshown_ = 0;
  const double now = dorvane_now_ms();
  const double tick = clock_->nextTick(now);
  // A whole frame behind the grid (a slow frame, a busy machine) the next
  // update runs at once, unseen, so the game catches up even where the
  // display gives no more than 60 frames a second; otherwise the frame waits
  // for the page's next animation frame at or after its tick (the canvas
  // shows a frame only once the game hands control back).
  if (web::FrameClock::catchingUp(tick, now) && now - lastShownMs_ < web::FrameClock::kMaxUnshownMs) {
    renderer_->endFrame();
    resumedMs_ = dorvane_now_ms();
    busyMs_ += resumedMs_ - begin;
    return;
  }
  renderer_->endFrame();
  busyMs_ += dorvane_now_ms() - begin;
  dorvane_wait_frame(tick, web::FrameClock::kMarginMs);
  resumedMs_ = dorvane_now_ms();
  windowStale_ = false;
  lastShownMs_ = dorvane_now_ms();
}

void WebBackend::sleepRealMs(int ms) {
  if (!started_) return;
  showFront(true);
  // A sleep of any length gives the page its turn (events, the canvas).
  emscripten_sleep(unsigned(ms > 0 ? ms : 0));
}

// Front drawing shows at the next pump or refresh, at most once per frame
// for the loops that pump without presenting; at once before a sleep.
void WebBackend::showFront(bool force) {
  const double now = dorvane_now_ms();
  if (!windowStale_) {
    // The waits poll without presenting: the page still gets a frame now and
    // then, or it would freeze (and its events would never arrive).
    if (now - lastShownMs_ >= web::FrameClock::kPeriodMs) {
      yieldFrame();
      lastShownMs_ = dorvane_now_ms();
    }
    return;
  }
  if (!force && now - lastShownMs_ < web::FrameClock::kPeriodMs) return;
  blit();
  if (!force) yieldFrame();
  windowStale_ = false;
  lastShownMs_ = dorvane_now_ms();
}

void WebBackend::setCursorVisible(bool visible) {
  if (started_) input_->setCursorVisible(visible);
}

void WebBackend::setMousePosition(int x, int y, InputState& in) {
  if (started_) input_->setMousePosition(x, y, in);
}

void WebBackend::submitAudio(const float* interleaved, int frames) {
  if (started_) dorvane_audio_submit(interleaved, frames);
}

void WebBackend::setFullscreen(bool on) {
  fullscreen_ = on;
  if (started_) dorvane_set_fullscreen(on ? 1 : 0);
}

bool WebBackend::fullscreen() const { return started_ ? dorvane_is_fullscreen() != 0 : fullscreen_; }

void WebBackend::setPadLayout(PadLayout layout) { input_->setPadLayout(layout); }

void installWebBackend() { installBackend(std::make_unique<WebBackend>()); }

}  // namespace pf
