// Picture decoding on the desktop: SDL2_image's own PNG and JPEG decoders
// (the general loader would go by what the bytes look like further on).
#include <SDL_image.h>

#include <cstring>

#include "platform/core/image/image_decode.h"

namespace pf {

bool decodePicture(const uint8_t* data, size_t size, bool png, ImageData& out, std::string& error) {
  SDL_RWops* in = SDL_RWFromConstMem(data, int(size));
  if (!in) {
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* loaded = png ? IMG_LoadPNG_RW(in) : IMG_LoadJPG_RW(in);
  SDL_RWclose(in);
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  const size_t rowBytes = size_t(rgba->w) * 4;
  out.rgba.resize(rowBytes * size_t(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + rowBytes * size_t(y),
                static_cast<const uint8_t*>(rgba->pixels) + size_t(rgba->pitch) * size_t(y), rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace pf
