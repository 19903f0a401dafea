// Every picture of the set: title.png, the two end screens and ten pages in
// Japanese under image/, and the end screens and pages again in English
// under image/en/ with the same names.
#include "asset_set.h"
#include "image/encode.h"
#include "image/howto_pages.h"

namespace assetgen {

void addPictures(AssetSet& set) {
  const int quality = 92;
  set.push_back({"image/title.png", encodePng(titlePicture(), 640, 480)});
  for (Lang lang : {Lang::Japanese, Lang::English}) {
    set.push_back({picturePath(lang, "gameclear.jpg"), encodeJpeg(endPicture(true, lang).pixels(), 640, 480, quality)});
    set.push_back({picturePath(lang, "gameover.jpg"), encodeJpeg(endPicture(false, lang).pixels(), 640, 480, quality)});
    std::vector<Canvas> pages = howToPages(lang);
    for (size_t i = 0; i < pages.size(); ++i)
      set.push_back({picturePath(lang, "how" + std::to_string(i + 1) + ".jpg"),
                     encodeJpeg(pages[i].pixels(), 640, 480, quality)});
  }
}

}  // namespace assetgen
