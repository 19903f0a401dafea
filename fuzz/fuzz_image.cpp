// libFuzzer target: picture loading (SDL2_image into RGBA8) on arbitrary
// bytes. Must never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include <SDL.h>

#include "platform/core/image/image_store.h"

// SDL keeps its error text in a buffer made on the first error of a thread;
// made here, it is not taken for a leak of the first input that fails.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_SetError("start");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A cut or corrupt picture is filled in to its declared size. Every
  // decoder path is reached by small pictures; a large size within the
  // loader's limit only multiplies the time spent filling in (up to a second
  // an input). Sizes past the limit still go to the loader, to be refused.
  uint32_t w = 0, h = 0;
  if (pf::declaredImageSize(data, size, w, h) && w <= 4096 && h <= 4096 && uint64_t(w) * h > 256 * 256) return 0;
  pf::ImageData image;
  std::string error;
  if (pf::loadImageMemory(data, size, image, error) && image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    __builtin_trap();
  return 0;
}
