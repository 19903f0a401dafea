// Picture decoding in the browser build: stb_image (Debian's libstb-dev),
// limited to the two formats the game uses.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>

#include <cstring>

#include "platform/core/image/image_decode.h"

namespace pf {

bool decodePicture(const uint8_t* data, size_t size, bool, ImageData& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
  if (!pixels) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "undecodable picture";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace pf
