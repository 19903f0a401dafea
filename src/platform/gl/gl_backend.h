// What the desktop and browser backends share above their windows: the
// drawing calls go to one Renderer, drawing into the front buffer makes
// the window stale until it is shown, and a fast-forwarded frame that will
// not be shown is not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace pf {

namespace gl {
class Renderer;
}  // namespace gl

class GlBackend : public Backend {
 public:
  ~GlBackend() override;

  // Fast forward: of every `factor` frames one is drawn, shown and paced;
  // the others run their game logic only.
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

 protected:
  GlBackend();
  // Copies front-buffer drawing to the window (at most once a frame unless
  // forced).
  virtual void showFront(bool force) = 0;
  bool drawing() const;  // started, and not a frame fast forward leaves out
  void touched();        // after a draw into the current target
  // What start() resets.
  void beginFrames();

  std::unique_ptr<gl::Renderer> renderer_;
  bool started_ = false;
  int fastForward_ = 1;          // one frame in this many is drawn, shown and paced
  int64_t unshown_ = 0;          // frames presented since the last one shown
  DrawTarget target_ = DrawTarget::Back;
  bool windowStale_ = false;     // the window lags behind front drawing (or was exposed)
};

}  // namespace pf
