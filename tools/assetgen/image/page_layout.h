// The common look of the ten how-to pages: paper background, a header with
// the page number and title, bullet lines and a footer telling how to go on.
// Japanese pages put a short English line under each Japanese one; English
// pages give each point one English sentence, wrapped to a second line when
// it needs one.
#pragma once

#include <string>

#include "image/canvas.h"
#include "image/picture_language.h"

namespace assetgen {

constexpr int kPageCount = 10;

class HowToPage {
 public:
  HowToPage(Lang lang, int number, const std::string& titleJp, const std::string& titleEn);
  // One bullet: on a Japanese page the Japanese line and its English gloss;
  // on an English page `english`. `indent` for sub-points.
  void item(const std::string& jp, const std::string& gloss, const std::string& english,
            Rgb bullet = rgb(230, 120, 40), float indent = 0);
  Canvas& canvas() { return c_; }
  Lang lang() const { return lang_; }

 private:
  Lang lang_;
  Canvas c_;
  float y_ = 72;
};

}  // namespace assetgen
