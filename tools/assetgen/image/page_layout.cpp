#include "image/page_layout.h"

namespace assetgen {

HowToPage::HowToPage(int number, const std::string& titleJp, const std::string& titleEn)
    : c_(640, 480, rgb(250, 245, 232)) {
  for (int y = 72; y < 440; y += 24) c_.rect(16, float(y), 624, float(y + 1), rgb(232, 224, 204));
  c_.verticalGradient(0, 0, 640, 58, rgb(214, 120, 46), rgb(176, 86, 30));
  c_.rect(0, 58, 640, 61, rgb(120, 60, 20));
  c_.circle(36, 29, 21, rgb(255, 246, 220));
  c_.textCentred(36, 29 - 11, std::to_string(number), 20, rgb(176, 86, 30), true);
  c_.outlinedText(68, 5, titleJp, 26, rgb(255, 255, 255), rgb(120, 50, 10));
  c_.text(70, 36, titleEn, 14, rgb(255, 228, 190));
  c_.text(566, 36, std::to_string(number) + " / " + std::to_string(kPageCount), 14, rgb(255, 228, 190));
  c_.rect(0, 446, 640, 447, rgb(200, 180, 150));
  std::string next = number < kPageCount ? "クリックかキーを押すと次のページへ   Press any key for the next page"
                                         : "クリックかキーを押すとメニューに戻ります   Press any key to return to the menu";
  c_.textCentred(320, 455, next, 14, rgb(130, 110, 90));
}

void HowToPage::item(const std::string& jp, const std::string& en, Rgb bullet, float indent) {
  float x = 30 + indent;
  c_.circle(x, y_ + 10, 5, bullet);
  c_.text(x + 14, y_, jp, 18, rgb(40, 36, 44));
  if (!en.empty()) c_.text(x + 15, y_ + 22, en, 13, rgb(120, 112, 110));
  y_ += en.empty() ? 28 : 43;
}

}  // namespace assetgen
