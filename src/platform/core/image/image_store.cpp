// Pictures decoded by SDL2_image into RGBA8, shared by path, a handle per load.
#include "platform/core/image/image_store.h"

#include <SDL_image.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/base/data_folder.h"
#include "platform/core/base/load_report.h"
#include "platform/platform.h"

namespace pf {

namespace {

// A picture: decoded at once, or (loaded lazily) kept as its file and decoded
// when first drawn. A lazy picture's pixels can be let go once the renderer
// holds its own copy; the file stays, so they can always be decoded again.
struct ImageSlot {
  std::shared_ptr<const ImageData> data;
  std::vector<uint8_t> file;  // lazily loaded pictures only
  uint64_t id = 0;
  int width = 0, height = 0;  // once decoded, kept when the pixels go
  bool failed = false;        // a lazy decode that failed is not tried again

  const ImageData* get() {
    if (!data && !failed && !file.empty()) {
      auto decoded = std::make_shared<ImageData>();
      std::string ignored;
      if (loadImageMemory(file.data(), file.size(), *decoded, ignored)) {
        decoded->id = id;
        width = decoded->width;
        height = decoded->height;
        data = std::move(decoded);
      } else {
        failed = true;
      }
    }
    return data.get();
  }
};

struct ImageTable {
  std::unordered_map<std::string, std::shared_ptr<ImageSlot>> byPath;
  std::vector<std::shared_ptr<ImageSlot>> handles;
  bool lazy = false;
};

ImageTable& images() {
  static ImageTable t;
  return t;
}

// Never reset, so a renderer's texture cache keyed by id stays valid across releases.
uint64_t nextImageId() {
  static std::atomic<uint64_t> id{0};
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

// Far above any picture of the game (640 x 480) and within what any GL
// driver takes as a texture; far below what a broken header can claim.
constexpr uint32_t MAX_SIDE = 4096;

uint32_t bigEndian(const uint8_t* b, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b[i];
  return v;
}

// The size a PNG's or JPEG's header declares, read before decoding: the
// decoder reserves the whole picture first, and a cut or corrupt JPEG is
// still filled in to its full size, so a few hundred bytes could cost
// gigabytes and minutes. The JPEG markers are walked as libjpeg walks them
// (bytes between markers skipped, fill bytes and stuffed zeros passed over)
// to its first frame header. False when no size was found; the decoder
// then refuses the file itself. Leaves `in` at the start.
bool declaredSize(SDL_RWops* in, bool png, uint32_t& w, uint32_t& h) {
  uint8_t b[16];
  bool found = false;
  if (png) {
    // The IHDR chunk, which must come first: length, type, width, height.
    if (SDL_RWseek(in, 8, RW_SEEK_SET) == 8 && SDL_RWread(in, b, 1, 16) == 16 && std::memcmp(b + 4, "IHDR", 4) == 0) {
      w = bigEndian(b + 8, 4);
      h = bigEndian(b + 12, 4);
      found = true;
    }
  } else {
    Sint64 at = 2;  // past SOI
    for (;;) {
      if (SDL_RWseek(in, at, RW_SEEK_SET) != at) break;
      uint8_t c = 0;
      bool more = true;
      do more = SDL_RWread(in, &c, 1, 1) == 1; while (more && c != 0xFF);
      while (more && c == 0xFF) more = SDL_RWread(in, &c, 1, 1) == 1;
      if (!more) break;
      at = SDL_RWtell(in);
      if (c == 0x00 || c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // no length
      if (c == 0xD9 || c == 0xDA) break;  // end of image, or scan data before any frame
      if (SDL_RWread(in, b, 1, 2) != 2) break;
      const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
      if (frame) {
        if (SDL_RWread(in, b + 2, 1, 5) != 5) break;
        h = bigEndian(b + 3, 2);
        w = bigEndian(b + 5, 2);
        found = true;
        break;
      }
      at += bigEndian(b, 2);
    }
  }
  SDL_RWseek(in, 0, RW_SEEK_SET);
  return found;
}

// What is wrong with a PNG's chunks, or null: every chunk must end within
// the file and the last must be IEND. libpng skips a chunk it does not know
// by reading it, and the library's reader does not tell it where the input
// ends: a 76-byte file declaring a 1.8 GB chunk kept it reading nothing for
// seconds, and a file cut off after a damaged chunk made it warn about that
// chunk for ever. Leaves `in` at the start.
const char* pngDamage(SDL_RWops* in) {
  const Sint64 size = SDL_RWsize(in);
  Sint64 at = 8;  // past the signature
  uint8_t b[8];
  const char* damage = "PNG ends before its last chunk (IEND)";
  while (at < size) {
    const bool header = at + 12 <= size && SDL_RWseek(in, at, RW_SEEK_SET) == at && SDL_RWread(in, b, 1, 8) == 8;
    const Sint64 length = header ? Sint64(bigEndian(b, 4)) : 0;
    if (!header || length > size - at - 12) {
      damage = "PNG chunk runs past the end of the file";
      break;
    }
    if (std::memcmp(b + 4, "IEND", 4) == 0) {
      damage = nullptr;
      break;
    }
    at += 12 + length;
  }
  SDL_RWseek(in, 0, RW_SEEK_SET);
  return damage;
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
  if (!png && !jpeg) {
    SDL_RWclose(in);
    error = "not a PNG or JPEG picture";
    return false;
  }
  if (const char* damage = png ? pngDamage(in) : nullptr) {
    SDL_RWclose(in);
    error = damage;
    return false;
  }
  uint32_t w = 0, h = 0;
  if (declaredSize(in, png, w, h) && (w > MAX_SIDE || h > MAX_SIDE)) {
    SDL_RWclose(in);
    error = "picture too large: " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  // The decoders of the two kinds themselves: the library's general loader
  // would go by what the bytes look like further on.
  SDL_Surface* decoded = png ? IMG_LoadPNG_RW(in) : IMG_LoadJPG_RW(in);
  SDL_RWclose(in);
  return fromSurface(decoded, out, error);
}

// The file read and its kind checked here; the decoding waits for the first
// draw (a picture decodes in a few milliseconds). A picture damaged past its
// first bytes then draws nothing instead of failing the load.
bool readForLater(const char* path, ImageSlot& slot, std::string& error) {
  SDL_RWops* in = SDL_RWFromFile(dataFilePath(path).c_str(), "rb");
  if (!in) {
    error = SDL_GetError();
    return false;
  }
  std::vector<uint8_t>& b = slot.file;
  uint8_t buf[1 << 16];
  size_t n;
  while ((n = SDL_RWread(in, buf, 1, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
  SDL_RWclose(in);
  const bool png = b.size() >= 4 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
  const bool jpeg = b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
  if (!png && !jpeg) {
    error = "not a PNG or JPEG picture";
    return false;
  }
  b.shrink_to_fit();
  slot.id = nextImageId();  // in load order, as an eager load takes it
  return true;
}

}  // namespace

bool loadImageFile(const std::string& path, ImageData& out, std::string& error) {
  return decodePngOrJpeg(SDL_RWFromFile(dataFilePath(path).c_str(), "rb"), out, error);
}

bool declaredImageSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
  SDL_RWops* in = SDL_RWFromConstMem(data, int(size));
  if (!in) return false;
  uint8_t magic[4] = {};
  const size_t got = SDL_RWread(in, magic, 1, sizeof magic);
  const bool png = got == 4 && magic[0] == 0x89 && magic[1] == 'P' && magic[2] == 'N' && magic[3] == 'G';
  const bool jpeg = got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
  const bool found = (png || jpeg) && declaredSize(in, png, width, height);
  SDL_RWclose(in);
  return found;
}

bool loadImageMemory(const uint8_t* data, size_t size, ImageData& out, std::string& error) {
  return decodePngOrJpeg(SDL_RWFromConstMem(data, int(size)), out, error);
}

namespace {

ImageSlot* slotOf(int handle) {
  const auto& h = images().handles;
  if (handle < 0 || size_t(handle) >= h.size()) return nullptr;
  return h[size_t(handle)].get();
}

}  // namespace

const ImageData* findImage(int handle) {
  ImageSlot* slot = slotOf(handle);
  return slot ? slot->get() : nullptr;
}

uint64_t imageId(int handle) {
  const ImageSlot* slot = slotOf(handle);
  return slot ? slot->id : 0;
}

void releaseImagePixels(int handle) {
  ImageSlot* slot = slotOf(handle);
  if (slot && !slot->file.empty()) slot->data.reset();
}

void decodeImagesLazily(bool on) { images().lazy = on; }

void releaseAllImages() {
  images().handles.clear();
  images().byPath.clear();
}

int loadImage(const char* path) {
  if (!path) return -1;
  ImageTable& t = images();
  auto it = t.byPath.find(path);
  if (it == t.byPath.end()) {
    auto slot = std::make_shared<ImageSlot>();
    std::string error;
    if (t.lazy) {
      if (!readForLater(path, *slot, error)) {
        reportLoadFailure(path, error);
        return -1;
      }
    } else {
      auto data = std::make_shared<ImageData>();
      if (!loadImageFile(path, *data, error)) {
        reportLoadFailure(path, error);
        return -1;
      }
      slot->id = data->id;
      slot->width = data->width;
      slot->height = data->height;
      slot->data = std::move(data);
    }
    it = t.byPath.emplace(path, std::move(slot)).first;
  }
  t.handles.push_back(it->second);
  return int(t.handles.size()) - 1;
}

bool imageSize(int image, int& w, int& h) {
  // The size is kept when a lazy picture's pixels go: no need to decode again.
  ImageSlot* slot = slotOf(image);
  const bool known = slot && (slot->width > 0 || slot->get());
  w = known ? slot->width : 0;
  h = known ? slot->height : 0;
  return known;
}

}  // namespace pf
