// Where the 640 x 480 screen sits in a window of any size: scaled to fit,
// centred, black bars on the two free sides.
#pragma once

namespace pf::gl {

struct Letterbox {
  int x = 0, y = 0, w = 0, h = 0;  // in window units, origin at the top left
};

Letterbox fitScreen(int windowW, int windowH);

// A window point (top-left origin, same units as the letterbox) in screen
// pixels; may lie outside 0..639 / 0..479 over the bars.
void windowToScreen(const Letterbox& box, float wx, float wy, int& sx, int& sy);
// A screen pixel in window units (the centre of that pixel).
void screenToWindow(const Letterbox& box, int sx, int sy, int& wx, int& wy);

}  // namespace pf::gl
