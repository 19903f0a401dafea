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

#include "platform/backend.h"

namespace pf {

namespace gl {
class Renderer;
}
namespace web {
class WebInput;
class FrameClock;
}  // namespace web

class WebBackend : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;

  int start(const std::string& caption, bool windowed) override;
  void shutdown() override;
  void pumpMessages(InputState& in) override;
  void refreshInput(InputState& in) override;
  void present() override;
  void sleepRealMs(int ms) override;
  void setFastForward(int factor) override { fastForward_ = factor < 1 ? 1 : factor; }

  void setDrawTarget(DrawTarget target) override;
  void clearScreen() override;
  void drawImage(int image, int x1, int y1, int x2, int y2) override;
  void drawRect(int x1, int y1, int x2, int y2, Color c) override;
  void drawCircle(int x, int y, int radius, Color c) override;
  void drawText(int x, int y, const std::string& utf8, Color c, int size) override;
  void drawModel(int model) override;
  void setCamera(Vec3 eye, Vec3 target) override;
  void setPointLight(Vec3 position, float range, float a0, float a1, float a2) override;

  void setCursorVisible(bool visible) override;
  void setMousePosition(int x, int y, InputState& in) override;
  void submitAudio(const float* interleaved, int frames) override;
  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  void setPadLayout(PadLayout layout) override;

 private:
  void touched();
  void showFront(bool force);  // front-buffer drawing becomes visible
  void blit();
  void yieldFrame();           // gives the page one animation frame

  std::unique_ptr<gl::Renderer> renderer_;
  std::unique_ptr<web::WebInput> input_;
  std::unique_ptr<web::FrameClock> clock_;
  intptr_t context_ = 0;
  bool started_ = false;
  int fastForward_ = 1;
  int64_t unshown_ = 0;
  DrawTarget target_ = DrawTarget::Back;
  bool windowStale_ = false;
  double lastShownMs_ = 0;
  double resumedMs_ = 0;  // when the last present's wait ended
  double busyMs_ = 0;     // the game's own time inside presents and between them
};

void installWebBackend();

}  // namespace pf
