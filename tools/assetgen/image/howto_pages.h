// The pictures of the set, as 640 x 480 RGB pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

std::vector<std::vector<uint8_t>> howToPages();  // pages 1..10
std::vector<uint8_t> titlePicture();
std::vector<uint8_t> endPicture(bool cleared);

}  // namespace assetgen
