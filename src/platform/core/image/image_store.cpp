// Pictures decoded by SDL2_image into RGBA8, shared by path, a handle per load.
#include "platform/core/image/image_store.h"

#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/core/base/data_folder.h"
#include "platform/core/base/load_report.h"
#include "platform/platform.h"

namespace pf {

namespace {

struct ImageTable {
  std::unordered_map<std::string, std::shared_ptr<const ImageData>> byPath;
  std::vector<std::shared_ptr<const ImageData>> handles;
};

ImageTable& images() {
  static ImageTable t;
  return t;
}

// Never reset, so a renderer's texture cache keyed by id stays valid across releases.
uint64_t nextImageId() {
  static uint64_t id = 0;
  return ++id;
}

}  // namespace

namespace {

// Takes the decoded surface (and frees it): RGBA8 rows, top to bottom.
bool fromSurface(SDL_Surface* loaded, ImageData& out, std::string& error) {
  out = ImageData{};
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
  out.id = nextImageId();
  return true;
}

// The game's pictures are PNG and JPEG only: every other decoder of the
// library (SVG, XCF, TGA, ...) stays out of reach of a file that lies about
// its name. Takes `in` (closes it).
bool decodePngOrJpeg(SDL_RWops* in, ImageData& out, std::string& error) {
  out = ImageData{};
  if (!in) {
    error = SDL_GetError();
    return false;
  }
  uint8_t magic[4] = {};
  const size_t got = SDL_RWread(in, magic, 1, sizeof magic);
  SDL_RWseek(in, 0, RW_SEEK_SET);
  const bool png = got == 4 && magic[0] == 0x89 && magic[1] == 'P' && magic[2] == 'N' && magic[3] == 'G';
  const bool jpeg = got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
  // The decoders of the two kinds themselves: the library's general loader
  // would go by what the bytes look like further on.
  SDL_Surface* decoded = png ? IMG_LoadPNG_RW(in) : jpeg ? IMG_LoadJPG_RW(in) : nullptr;
  SDL_RWclose(in);
  if (!png && !jpeg) {
    error = "not a PNG or JPEG picture";
    return false;
  }
  return fromSurface(decoded, out, error);
}

}  // namespace

bool loadImageFile(const std::string& path, ImageData& out, std::string& error) {
  return decodePngOrJpeg(SDL_RWFromFile(dataFilePath(path).c_str(), "rb"), out, error);
}

bool loadImageMemory(const uint8_t* data, size_t size, ImageData& out, std::string& error) {
  return decodePngOrJpeg(SDL_RWFromConstMem(data, int(size)), out, error);
}

const ImageData* findImage(int handle) {
  const auto& h = images().handles;
  if (handle < 0 || size_t(handle) >= h.size()) return nullptr;
  return h[size_t(handle)].get();
}

void releaseAllImages() {
  images().handles.clear();
  images().byPath.clear();
}

int loadImage(const char* path) {
  if (!path) return -1;
  ImageTable& t = images();
  auto it = t.byPath.find(path);
  if (it == t.byPath.end()) {
    auto data = std::make_shared<ImageData>();
    std::string error;
    if (!loadImageFile(path, *data, error)) {
      reportLoadFailure(path, error);
      return -1;
    }
    it = t.byPath.emplace(path, std::move(data)).first;
  }
  t.handles.push_back(it->second);
  return int(t.handles.size()) - 1;
}

bool imageSize(int image, int& w, int& h) {
  const ImageData* d = findImage(image);
  w = d ? d->width : 0;
  h = d ? d->height : 0;
  return d != nullptr;
}

}  // namespace pf
