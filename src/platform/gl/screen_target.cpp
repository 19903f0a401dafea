/*
 * Holds the offscreen framebuffer that every draw lands in. create() builds a 640 x 480 RGBA8
 * colour renderbuffer and a 24-bit depth renderbuffer, attaches both and clears them; release()
 * deletes whichever of them exist. bind() makes it the draw target. blitToWindow() copies it,
 * scaled, into the default framebuffer and then binds it again, so later draws still reach the
 * screen. read() pulls its pixels back in top-row-first order.
 */
#include "platform/gl/screen_target.h"

#include <cstring>

#include "platform/platform.h"

namespace pf::gl {

ScreenTarget::~ScreenTarget() { release(); }

bool ScreenTarget::create() {
  // Deletes any earlier objects first, so a second create() does not leak them.
  release();
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, SCREEN_W, SCREEN_H);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, SCREEN_W, SCREEN_H);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) {
    // A half-built target is deleted, which leaves fbo_ at 0.
    release();
    return false;
  }
  clear();
  return true;
}

void ScreenTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroing makes a second release, such as the destructor's after an explicit call, delete
  // nothing.
  fbo_ = color_ = depth_ = 0;
}

void ScreenTarget::bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, SCREEN_W, SCREEN_H);
}

void ScreenTarget::clear() {
  bind();
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ScreenTarget::blitToWindow(int drawableW, int drawableH) {
  const Letterbox box = fitScreen(drawableW, drawableH);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableW, drawableH);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // The letterbox is top-left based; GL window coordinates start at the bottom.
  const int bottom = drawableH - (box.y + box.h);
  // At exactly 1:1, nearest filtering copies pixels unchanged; any scaled copy is smoothed
  // linearly.
  const bool exact = box.w == SCREEN_W && box.h == SCREEN_H;
  glBlitFramebuffer(0, 0, SCREEN_W, SCREEN_H, box.x, bottom, box.x + box.w, bottom + box.h,
                    GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
  // Rebinds the screen as the draw target, because the blit left the window bound for drawing.
  bind();
}

void ScreenTarget::read(std::vector<uint8_t>& rgba) {
  const size_t row = size_t(SCREEN_W) * 4;
  std::vector<uint8_t> flipped(row * SCREEN_H);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  rgba.resize(flipped.size());
  // GL returns the bottom row first, so output row y comes from source row SCREEN_H - 1 - y.
  // Output row 0 is source row 479.
  for (int y = 0; y < SCREEN_H; ++y)
    std::memcpy(&rgba[size_t(y) * row], &flipped[size_t(SCREEN_H - 1 - y) * row], row);
}

}  // namespace pf::gl
