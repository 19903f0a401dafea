#include "platform/gl/gl_backend.h"

#include "platform/gl/renderer.h"

namespace pf {

GlBackend::GlBackend() : renderer_(std::make_unique<gl::Renderer>()) {}

GlBackend::~GlBackend() = default;

void GlBackend::beginFrames() {
  target_ = DrawTarget::Back;
  windowStale_ = false;
  fastForward_ = 1;
  unshown_ = 0;
}

void GlBackend::touched() {
  if (target_ == DrawTarget::Front) windowStale_ = true;
}

// The game still makes every draw call of a fast-forwarded frame (its draw
// pass moves effects on); only the pixels are left out. What goes to the
// front buffer (the end screen over the last frame) always shows.
bool GlBackend::drawing() const {
  return started_ && !(target_ == DrawTarget::Back && unshown_ + 1 < fastForward_);
}

void GlBackend::setDrawTarget(DrawTarget target) {
  if (!started_) return;
  if (target_ == DrawTarget::Front && target != DrawTarget::Front) showFront(true);
  target_ = target;
}

void GlBackend::clearScreen() {
  if (!drawing()) return;
  renderer_->clear();
  touched();
}

void GlBackend::drawImage(int image, int x1, int y1, int x2, int y2) {
  if (!drawing()) return;
  renderer_->image(image, x1, y1, x2, y2);
  touched();
}

void GlBackend::drawRect(int x1, int y1, int x2, int y2, Color c) {
  if (!drawing()) return;
  renderer_->rect(x1, y1, x2, y2, c);
  touched();
}

void GlBackend::drawCircle(int x, int y, int radius, Color c) {
  if (!drawing()) return;
  renderer_->circle(x, y, radius, c);
  touched();
}

void GlBackend::drawText(int x, int y, const std::string& utf8, Color c, int size) {
  if (!drawing()) return;
  renderer_->text(x, y, utf8, c, size);
  touched();
}

void GlBackend::drawModel(int model) {
  if (!drawing()) return;
  renderer_->drawModel(model);
  touched();
}

void GlBackend::setCamera(Vec3 eye, Vec3 target) {
  if (started_) renderer_->setCamera(eye, target);
}

void GlBackend::setPointLight(Vec3 position, float range, float a0, float a1, float a2) {
  if (started_) renderer_->setPointLight(position, range, a0, a1, a2);
}

}  // namespace pf
