// The browser's backend: a WebGL 2 canvas drawn by the shared renderer
// (platform/gl), input from the page's events (emscripten/html5.h), sound
// through Web Audio, frames paced on requestAnimationFrame. Built with
// ASYNCIFY: present(), the sleeps and the waits' polls hand the page back
// to the browser and continue where they were (docs/web.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_backend.h"

namespace pf {

namespace web {
class WebInput;
class FrameClock;
}  // namespace web

class WebBackend : public GlBackend {
 public:
  WebBackend();
  ~WebBackend() override;

  int start(const std::string& caption, bool windowed) override;
  void shutdown() override;
  void pumpMessages(InputState& in) override;
  void refreshInput(InputState& in) override;
  void present() override;
  void sleepRealMs(int ms) override;

  void setCursorVisible(bool visible) override;
  void setMousePosition(int x, int y, InputState& in) override;
  void submitAudio(const float* interleaved, int frames) override;
  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  void setPadLayout(PadLayout layout) override;

 private:
  void showFront(bool force) override;
  void blit();
  void yieldFrame();           // gives the page one animation frame

  std::unique_ptr<web::WebInput> input_;
  std::unique_ptr<web::FrameClock> clock_;
  intptr_t context_ = 0;
  double lastShownMs_ = 0;
  double resumedMs_ = 0;  // when the last present's wait ended
  double busyMs_ = 0;     // the game's own time inside presents and between them
};

void installWebBackend();

}  // namespace pf
