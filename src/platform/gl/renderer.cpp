/*
 * Routes the game's drawing into a 640x480 framebuffer: 3D models go into a queue and 2D shapes
 * into a batch. Each call flushes the other kind of pending work first, so 3D and 2D drawings keep
 * the order in which they were made.
 */
#include "platform/gl/renderer.h"

namespace pf::gl {

bool Renderer::create(const GlProfile& profile, std::string& error) {
  if (!screen_.create()) {
    error = "the 640x480 framebuffer is not supported";
    return false;
  }
  // If either fails, everything made so far, the framebuffer included, is released again.
  if (!batch_.create(profile, error) || !models_.create(profile, error)) {
    release();
    return false;
  }
  atlas_.create(profile);
  screen_.clear();
  return true;
}

void Renderer::release() {
  models_.release();
  batch_.release();
  atlas_.release();
  textures_.release();
  screen_.release();
}

void Renderer::clear() {
  // Whatever is pending belongs to the picture being cleared away.
  flush();
  screen_.clear();
}

void Renderer::drawModel(int handle) {
  flush2D();
  models_.queue(handle);
}

void Renderer::setCamera(Vec3 eye, Vec3 target) {
  // Queued models are drawn with the old camera before the change.
  flush3D();
  models_.setCamera(eye, target);
}

void Renderer::setPointLight(Vec3 position, float range, float a0, float a1, float a2) {
  flush3D();
  models_.setPointLight(position, range, a0, a1, a2);
}

void Renderer::rect(int x1, int y1, int x2, int y2, Color c) {
  flush3D();
  painter_.rect(x1, y1, x2, y2, c);
}

void Renderer::circle(int x, int y, int radius, Color c) {
  flush3D();
  painter_.circle(x, y, radius, c);
}

void Renderer::image(int handle, int x1, int y1, int x2, int y2) {
  flush3D();
  painter_.image(handle, x1, y1, x2, y2);
}

void Renderer::text(int x, int y, const std::string& utf8, Color c, int size) {
  flush3D();
  painter_.text(x, y, utf8, c, size);
}

void Renderer::flush() {
  // Binding the screen first makes the pending work land in the 640x480 target, not the window.
  screen_.bind();
  flush3D();
  flush2D();
}

void Renderer::blitToWindow(int drawableW, int drawableH) {
  flush();
  screen_.blitToWindow(drawableW, drawableH);
}

// Frees meshes whose model data is gone and posed buffers unused for a while.
void Renderer::endFrame() { models_.endFrame(); }

void Renderer::read(std::vector<uint8_t>& rgba) {
  flush();
  screen_.read(rgba);
}

}  // namespace pf::gl
