// The pictures of the set, 640 x 480, in either language. Each comes as its
// canvas, which keeps the texts it drew for the pictures' tests.
#pragma once

#include <cstdint>
#include <vector>

#include "image/canvas.h"
#include "image/picture_language.h"

namespace assetgen {

std::vector<Canvas> howToPages(Lang lang);  // pages 1..10
std::vector<uint8_t> titlePicture();
Canvas endPicture(bool cleared, Lang lang);

}  // namespace assetgen
