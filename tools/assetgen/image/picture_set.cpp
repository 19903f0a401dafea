// Every picture of the set: title.png, the two end screens and ten pages.
#include "asset_set.h"
#include "image/encode.h"
#include "image/howto_pages.h"

namespace assetgen {

void addPictures(AssetSet& set) {
  const int quality = 92;
  set.push_back({"image/title.png", encodePng(titlePicture(), 640, 480)});
  set.push_back({"image/gameclear.jpg", encodeJpeg(endPicture(true), 640, 480, quality)});
  set.push_back({"image/gameover.jpg", encodeJpeg(endPicture(false), 640, 480, quality)});
  std::vector<std::vector<uint8_t>> pages = howToPages();
  for (size_t i = 0; i < pages.size(); ++i)
    set.push_back({"image/how" + std::to_string(i + 1) + ".jpg", encodeJpeg(pages[i], 640, 480, quality)});
}

}  // namespace assetgen
