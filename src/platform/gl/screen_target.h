// "The screen": the offscreen 640 x 480 colour + depth target every draw
// goes into. Presenting copies it into the window, scaled to fit.
#pragma once

#include "platform/gl/gl_api.h"

#include <cstdint>
#include <vector>

#include "platform/gl/letterbox.h"

namespace pf::gl {

class ScreenTarget {
 public:
  ~ScreenTarget();
  bool create();   // false when the driver refuses the framebuffer
  void release();

  void bind();     // as the draw target, with a 640 x 480 viewport
  void clear();    // black, depth cleared
  // Copies the screen into the window's back buffer (drawable pixels),
  // black bars around it. The caller swaps.
  void blitToWindow(int drawableW, int drawableH);
  // RGBA, 640 * 480 * 4 bytes, top row first.
  void read(std::vector<uint8_t>& rgba);

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace pf::gl
