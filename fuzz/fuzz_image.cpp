// libFuzzer target: picture loading (SDL2_image into RGBA8) on arbitrary
// bytes. Must never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/image/image_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::ImageData image;
  std::string error;
  if (pf::loadImageMemory(data, size, image, error) && image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    __builtin_trap();
  return 0;
}
