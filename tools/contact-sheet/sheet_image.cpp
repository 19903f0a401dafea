/*
 * Keeps one RGBA buffer for a grid of columns × rows cells and fills cells from 640 × 480 RGBA
 * screens, either by averaging boxes of pixels (place) or by copying a window unscaled
 * (placeCrop); both skip each cell's outer one-pixel ring, and savePng writes the buffer through
 * SDL_image.
 */
#include "sheet_image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

SheetImage::SheetImage(int columns, int rows, int cellW, int cellH)
    : columns_(columns), rows_(rows), cellW_(cellW), cellH_(cellH),
      rgba_(size_t(columns * cellW * rows * cellH * 4), 40) {}

void SheetImage::place(int index, const std::vector<uint8_t>& screen) {
  const int sw = 640, sh = 480;
  // Cells run row by row: with 4 columns, index 5 is column 1, row 1.
  int ox = (index % columns_) * cellW_, oy = (index / columns_) * cellH_;
  int width = columns_ * cellW_;
  for (int y = 1; y < cellH_ - 1; ++y)
    for (int x = 1; x < cellW_ - 1; ++x) {
      // With cellW 160, x = 1 averages source columns 4 to 7.
      int x0 = x * sw / cellW_, x1 = (x + 1) * sw / cellW_, y0 = y * sh / cellH_, y1 = (y + 1) * sh / cellH_;
      int sum[4] = {0, 0, 0, 0}, n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx, ++n)
          for (int c = 0; c < 4; ++c) sum[c] += screen[size_t((sy * sw + sx) * 4 + c)];
      for (int c = 0; c < 4; ++c)
        rgba_[size_t(((oy + y) * width + ox + x) * 4 + c)] = uint8_t(c == 3 ? 255 : sum[c] / (n ? n : 1));
    }
}

void SheetImage::placeCrop(int index, const std::vector<uint8_t>& screen, int x0, int y0) {
  const int sw = 640, sh = 480;
  int ox = (index % columns_) * cellW_, oy = (index / columns_) * cellH_;
  int width = columns_ * cellW_;
  for (int y = 1; y < cellH_ - 1; ++y)
    for (int x = 1; x < cellW_ - 1; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) continue;
      for (int c = 0; c < 4; ++c)
        rgba_[size_t(((oy + y) * width + ox + x) * 4 + c)] = c == 3 ? 255 : screen[size_t((sy * sw + sx) * 4 + c)];
    }
}

bool SheetImage::savePng(const std::string& path) const {
  // The surface borrows rgba_ without copying; on little-endian hosts ABGR8888 reads bytes as R,
  // G, B, A.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba_.data()), columns_ * cellW_,
                                                      rows_ * cellH_, 32, columns_ * cellW_ * 4,
                                                      SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}
