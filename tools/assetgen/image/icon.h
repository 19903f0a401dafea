// The application icon: the tank on the table top, in a rounded square.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// size x size RGBA pixels, transparent outside the rounded square. Drawn at
// each size rather than scaled down, so small icons stay sharp.
std::vector<uint8_t> iconPicture(int size);

}  // namespace assetgen
