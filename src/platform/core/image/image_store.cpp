// Pictures decoded into RGBA8, shared by path, a handle per load. The file
// checks are ours; the pixels come from the build's decoder (image_decode.h).
#include "platform/core/image/image_store.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/base/data_folder.h"
#include "platform/core/base/load_report.h"
#include "platform/core/image/image_decode.h"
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

// Far above any picture of the game (640 x 480) and within what any GL
// driver takes as a texture; far below what a broken header can claim.
constexpr uint32_t MAX_SIDE = 4096;

uint32_t bigEndian(const uint8_t* b, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b[i];
  return v;
}

bool isPng(const uint8_t* b, size_t size) {
  return size >= 4 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}

bool isJpeg(const uint8_t* b, size_t size) {
  return size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// The size a PNG's or JPEG's header declares, read before decoding: the
// decoder reserves the whole picture first, and a cut or corrupt JPEG is
// still filled in to its full size, so a few hundred bytes could cost
// gigabytes and minutes. The JPEG markers are walked as libjpeg walks them
// (bytes between markers skipped, fill bytes and stuffed zeros passed over)
// to its first frame header. False when no size was found; the decoder
// then refuses the file itself.
bool declaredSize(const uint8_t* data, size_t size, bool png, uint32_t& w, uint32_t& h) {
  if (png) {
    // The IHDR chunk, which must come first: length, type, width, height.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    w = bigEndian(data + 16, 4);
    h = bigEndian(data + 20, 4);
    return true;
  }
  size_t at = 2;  // past SOI
  for (;;) {
    size_t p = at;
    while (p < size && data[p] != 0xFF) ++p;  // up to a marker
    while (p < size && data[p] == 0xFF) ++p;  // fill bytes
    if (p >= size) return false;
    const uint8_t c = data[p];
    at = p + 1;
    if (c == 0x00 || c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // no length
    if (c == 0xD9 || c == 0xDA) return false;  // end of image, or scan data before any frame
    if (at + 2 > size) return false;
    const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
    if (frame) {
      if (at + 7 > size) return false;
      h = bigEndian(data + at + 3, 2);
      w = bigEndian(data + at + 5, 2);
      return true;
    }
    at += bigEndian(data + at, 2);
  }
}

// What is wrong with a PNG's chunks, or null: every chunk must end within
// the file and the last must be IEND. libpng skips a chunk it does not know
// by reading it, and the library's reader does not tell it where the input
// ends: a 76-byte file declaring a 1.8 GB chunk kept it reading nothing for
// seconds, and a file cut off after a damaged chunk made it warn about that
// chunk for ever.
const char* pngDamage(const uint8_t* data, size_t size) {
  size_t at = 8;  // past the signature
  while (at < size) {
    if (at + 12 > size) return "PNG chunk runs past the end of the file";
    const uint64_t length = bigEndian(data + at, 4);
    if (length > size - at - 12) return "PNG chunk runs past the end of the file";
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return nullptr;
    at += 12 + size_t(length);
  }
  return "PNG ends before its last chunk (IEND)";
}

bool readFile(const char* path, std::vector<uint8_t>& bytes, std::string& error) {
  std::FILE* f = std::fopen(dataFilePath(path).c_str(), "rb");
  if (!f) {
    error = std::string("Couldn't open ") + path;
    return false;
  }
  uint8_t buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return true;
}

// The file read and its kind checked here; the decoding waits for the first
// draw (a picture decodes in a few milliseconds). A picture damaged past its
// first bytes then draws nothing instead of failing the load.
bool readForLater(const char* path, ImageSlot& slot, std::string& error) {
  std::vector<uint8_t>& b = slot.file;
  if (!readFile(path, b, error)) return false;
  if (!isPng(b.data(), b.size()) && !isJpeg(b.data(), b.size())) {
    error = "not a PNG or JPEG picture";
    return false;
  }
  b.shrink_to_fit();
  slot.id = nextImageId();  // in load order, as an eager load takes it
  return true;
}

}  // namespace

bool loadImageFile(const std::string& path, ImageData& out, std::string& error) {
  out = ImageData{};
  std::vector<uint8_t> bytes;
  if (!readFile(path.c_str(), bytes, error)) return false;
  return loadImageMemory(bytes.data(), bytes.size(), out, error);
}

bool declaredImageSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
  const bool png = isPng(data, size);
  return (png || isJpeg(data, size)) && declaredSize(data, size, png, width, height);
}

// The game's pictures are PNG and JPEG only: every other decoder stays out
// of reach of a file that lies about its name.
bool loadImageMemory(const uint8_t* data, size_t size, ImageData& out, std::string& error) {
  out = ImageData{};
  const bool png = isPng(data, size);
  if (!png && !isJpeg(data, size)) {
    error = "not a PNG or JPEG picture";
    return false;
  }
  if (const char* damage = png ? pngDamage(data, size) : nullptr) {
    error = damage;
    return false;
  }
  uint32_t w = 0, h = 0;
  if (declaredSize(data, size, png, w, h) && (w > MAX_SIDE || h > MAX_SIDE)) {
    error = "picture too large: " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  if (!decodePicture(data, size, png, out, error)) {
    out = ImageData{};
    return false;
  }
  out.id = nextImageId();
  return true;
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
