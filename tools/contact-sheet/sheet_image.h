// A contact sheet: a grid of cells cut from 640 x 480 screen grabs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SheetImage {
 public:
  SheetImage(int columns, int rows, int cellW, int cellH);
  // Shrinks a 640 x 480 RGBA screen into cell `index` (box filter).
  void place(int index, const std::vector<uint8_t>& screenRgba);
  // Copies the cell-sized part of the screen whose top-left is (x, y) into
  // cell `index` at full size: what a player sees, pixel for pixel.
  void placeCrop(int index, const std::vector<uint8_t>& screenRgba, int x, int y);
  bool savePng(const std::string& path) const;

 private:
  int columns_, rows_, cellW_, cellH_;
  std::vector<uint8_t> rgba_;
};
