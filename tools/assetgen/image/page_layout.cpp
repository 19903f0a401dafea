/*
 * Builds each how-to page on a 640 by 480 canvas. The constructor draws the shared ruled paper,
 * header, page counter and footer. item then stacks bullets downward from y 72, advancing a
 * running y by a fixed step each time, so items appear in call order.
 */
#include "image/page_layout.h"

namespace assetgen {

HowToPage::HowToPage(Lang lang, int number, const std::string& titleJp, const std::string& titleEn)
    : lang_(lang), c_(640, 480, rgb(250, 245, 232)) {
  // Rules at y 72, 96, … 432, drawn first so the header, footer and text cover them.
  for (int y = 72; y < 440; y += 24) c_.rect(16, float(y), 624, float(y + 1), rgb(232, 224, 204));
  c_.verticalGradient(0, 0, 640, 58, rgb(214, 120, 46), rgb(176, 86, 30));
  c_.rect(0, 58, 640, 61, rgb(120, 60, 20));
  c_.circle(36, 29, 21, rgb(255, 246, 220));
  c_.textCentred(36, 29 - 11, std::to_string(number), 20, rgb(176, 86, 30), true);
  if (lang == Lang::English) {
    c_.outlinedText(68, 12, titleEn, 26, rgb(255, 255, 255), rgb(120, 50, 10));
  } else {
    // The Japanese title sits 7 px higher than the English one, leaving room for the English
    // subtitle at y 36.
    c_.outlinedText(68, 5, titleJp, 26, rgb(255, 255, 255), rgb(120, 50, 10));
    c_.text(70, 36, titleEn, 14, rgb(255, 228, 190));
  }
  c_.text(566, 36, std::to_string(number) + " / " + std::to_string(kPageCount), 14, rgb(255, 228, 190));
  c_.rect(0, 446, 640, 447, rgb(200, 180, 150));
  // Only the page whose number equals kPageCount tells the reader that the next step returns to
  // the menu.
  const bool last = number == kPageCount;
  std::string next = lang == Lang::English
                         ? (last ? "Click or press any key to return to the menu"
                                 : "Click or press any key for the next page")
                         : (last ? "クリックかキーを押すとメニューに戻ります   Press any key to return to the menu"
                                 : "クリックかキーを押すと次のページへ   Press any key for the next page");
  c_.textCentred(320, 455, next, 14, rgb(130, 110, 90));
}

void HowToPage::item(const std::string& jp, const std::string& gloss, const std::string& english, Rgb bullet,
                     float indent) {
  float x = 30 + indent;
  c_.circle(x, y_ + 10, 5, bullet);
  if (lang_ == Lang::English) {
    // A second line fits in the room of the Japanese line and its gloss.
    c_.wrappedText(x + 14, y_, english, 18, rgb(40, 36, 44), 610 - (x + 14), 21);
    // An English item takes 43 px, the same as a Japanese item with a gloss; a Japanese item
    // without a gloss takes 28 px.
    y_ += 43;
    return;
  }
  c_.text(x + 14, y_, jp, 18, rgb(40, 36, 44));
  if (!gloss.empty()) c_.text(x + 15, y_ + 22, gloss, 13, rgb(120, 112, 110));
  y_ += gloss.empty() ? 28 : 43;
}

}  // namespace assetgen
