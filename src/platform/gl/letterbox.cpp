/*
 * Computes the largest centred 4:3 rectangle inside a window, and maps points through it between
 * window units and 640 x 480 screen pixels.
 */
#include "platform/gl/letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace pf::gl {

Letterbox fitScreen(int windowW, int windowH) {
  Letterbox box;
  // A window with no area yields an all-zero box, which both mappings treat as identity.
  if (windowW <= 0 || windowH <= 0) return box;
  // Integer cross-multiplication keeps exact 4:3 windows free of bars.
  if (int64_t(windowW) * SCREEN_H <= int64_t(windowH) * SCREEN_W) {
    box.w = windowW;
    box.h = int(int64_t(windowW) * SCREEN_H / SCREEN_W);
  } else {
    // Example: an 800 x 480 window gives 384000 > 307200, so the height is kept, the width becomes
    // 640 and x below becomes 80.
    box.h = windowH;
    box.w = int(int64_t(windowH) * SCREEN_W / SCREEN_H);
  }
  box.x = (windowW - box.w) / 2;
  box.y = (windowH - box.h) / 2;
  return box;
}

void windowToScreen(const Letterbox& box, float wx, float wy, int& sx, int& sy) {
  if (box.w <= 0 || box.h <= 0) {
    sx = int(wx);
    sy = int(wy);
    return;
  }
  // Floor sends points over the left or top bar to negative pixels instead of rounding them toward
  // zero. In the example above, window x 80 maps to screen x 0.
  sx = int(std::floor((wx - float(box.x)) * float(SCREEN_W) / float(box.w)));
  sy = int(std::floor((wy - float(box.y)) * float(SCREEN_H) / float(box.h)));
}

void screenToWindow(const Letterbox& box, int sx, int sy, int& wx, int& wy) {
  if (box.w <= 0 || box.h <= 0) {
    wx = sx;
    wy = sy;
    return;
  }
  // The +0.5 picks the pixel centre, so at scale 2 pixel 0 lands at offset 1.
  wx = box.x + int(std::floor((float(sx) + 0.5f) * float(box.w) / float(SCREEN_W)));
  wy = box.y + int(std::floor((float(sy) + 0.5f) * float(box.h) / float(SCREEN_H)));
}

}  // namespace pf::gl
