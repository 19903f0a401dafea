// PNG and JPEG encoding of 8-bit RGB pictures into memory. Neither writes a
// time stamp, so equal pixels give equal files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

std::string encodePng(const std::vector<uint8_t>& rgb, int width, int height);
std::string encodePngRgba(const std::vector<uint8_t>& rgba, int width, int height);
std::string encodeJpeg(const std::vector<uint8_t>& rgb, int width, int height, int quality);

}  // namespace assetgen
