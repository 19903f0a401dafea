// FreeType rasterisation of the text face, with a glyph cache per
// (code point, pixel size). Without any usable font, glyphs are blank with
// a plain advance so layout still works.
#include "platform/core/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <unordered_map>

#include "platform/core/base/background_thread.h"
#include "platform/core/text/font_face.h"

namespace pf {

namespace {

constexpr int MIN_SIZE = 1;
constexpr int MAX_SIZE = 256;

struct Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string path;
  int pixelSize = 0;  // size the face is currently set to
  std::unordered_map<uint64_t, Glyph> glyphs;  // node-based: references stay valid
};

Face& theFace() {
  static Face f = [] {
    Face face;
    const FontFile file = findJapaneseFont();
    if (file.path.empty() || FT_Init_FreeType(&face.library) != 0) return face;
    if (FT_New_Face(face.library, file.path.c_str(), file.index, &face.face) == 0)
      face.path = file.path;
    return face;
  }();
  return f;
}

int clampSize(int pixelSize) { return std::clamp(pixelSize, MIN_SIZE, MAX_SIZE); }

// The face set to a size; nullptr without a font.
FT_Face sizedFace(int pixelSize) {
  Face& f = theFace();
  if (!f.face) return nullptr;
  if (f.pixelSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(pixelSize)) != 0) return nullptr;
    f.pixelSize = pixelSize;
  }
  return f.face;
}

int roundedPixels(FT_Pos v26_6) { return int((v26_6 + 32) >> 6); }

void copyCoverage(const FT_Bitmap& bm, Glyph& g) {
  g.width = int(bm.width);
  g.height = int(bm.rows);
  g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
  for (int y = 0; y < g.height; ++y) {
    const uint8_t* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    uint8_t* dst = g.coverage.data() + size_t(y) * size_t(g.width);
    for (int x = 0; x < g.width; ++x) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        dst[x] = row[x];
    }
  }
}

Glyph rasterise(uint32_t codepoint, int pixelSize) {
  Glyph g;
  if (codepoint < 0x20) return g;  // control characters take no room
  FT_Face face = sizedFace(pixelSize);
  if (!face) {
    g.advance = codepoint < 0x80 ? pixelSize / 2 : pixelSize;
    return g;
  }
  // Outlines only: embedded bitmaps would give 1-bit glyphs at some sizes.
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  g.advance = roundedPixels(slot->advance.x);
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
    copyCoverage(slot->bitmap, g);
  return g;
}

}  // namespace

// The face is a function-local static: whichever thread comes first
// opens it, and the other waits for it to be ready.
void openFontInBackground() {
  runInBackground([] { theFace(); });
}

const Glyph& fontGlyph(uint32_t codepoint, int pixelSize) {
  const int size = clampSize(pixelSize);
  const uint64_t key = (uint64_t(size) << 32) | codepoint;
  auto& cache = theFace().glyphs;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, rasterise(codepoint, size)).first;
  return it->second;
}

int fontAscent(int pixelSize) {
  const int size = clampSize(pixelSize);
  FT_Face face = sizedFace(size);
  return face ? roundedPixels(face->size->metrics.ascender) : (size * 4 + 2) / 5;
}

int fontLineHeight(int pixelSize) {
  const int size = clampSize(pixelSize);
  FT_Face face = sizedFace(size);
  return face ? roundedPixels(face->size->metrics.height) : size;
}

bool fontAvailable() { return theFace().face != nullptr; }

std::string fontPath() { return theFace().path; }

}  // namespace pf
