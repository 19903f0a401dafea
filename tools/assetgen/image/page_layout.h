// The common look of the ten how-to pages: paper background, a header with
// the page number and title, bullet lines (Japanese with a short English
// line under each) and a footer telling how to go on.
#pragma once

#include <string>

#include "image/canvas.h"

namespace assetgen {

constexpr int kPageCount = 10;

class HowToPage {
 public:
  HowToPage(int number, const std::string& titleJp, const std::string& titleEn);
  // One bullet: a Japanese line and its English gloss; `indent` for sub-points.
  void item(const std::string& jp, const std::string& en, Rgb bullet = rgb(230, 120, 40), float indent = 0);
  Canvas& canvas() { return c_; }

 private:
  Canvas c_;
  float y_ = 72;
};

}  // namespace assetgen
