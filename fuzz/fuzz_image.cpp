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
  pf::ImageData image;
  std::string error;
  if (pf::loadImageMemory(data, size, image, error) && image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    __builtin_trap();
  return 0;
}
