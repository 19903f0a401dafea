/*
 * Caches text glyphs in one single-channel GL texture whose swizzle makes the colour white and the
 * alpha the glyph's coverage. create() makes the texture, reserves a fully covered block at the
 * origin for drawing solid shapes, and starts the packing. find() looks a glyph up by size and
 * codepoint, or packs the font's new glyph onto shelves filled left to right and top to bottom.
 * reset() forgets every placement but leaves the old texels in the texture.
 */
#include "platform/sdl/text_atlas.h"

#include <vector>

#include "platform/core/text/font.h"

namespace pf::sdl {

namespace {
constexpr int kPad = 1;      // empty texels around each glyph
constexpr int kSolid = 4;    // side of the solid block at the origin
}  // namespace

TextAtlas::~TextAtlas() { release(); }

void TextAtlas::create() {
  release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<uint8_t> empty(size_t(kSize) * kSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  std::vector<uint8_t> solid(size_t(kSolid) * kSolid, 255);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSolid, kSolid, GL_RED, GL_UNSIGNED_BYTE, solid.data());
  // The centre of the solid block: with kSolid 4 this is 2 / kSize, so a sample there reads full
  // coverage, even with nearest filtering.
  solidUv_ = (kSolid * 0.5f) / kSize;
  reset();
}

void TextAtlas::release() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  glyphs_.clear();
}

void TextAtlas::reset() {
  glyphs_.clear();
  // The first shelf starts to the right of the solid block and is at least as tall as it.
  shelfX_ = kSolid + kPad;
  shelfY_ = 0;
  shelfH_ = kSolid;
}

bool TextAtlas::place(int w, int h, int& x, int& y) {
  // A glyph larger than the whole texture can never fit, whatever the shelves hold.
  if (w + kPad > kSize || h + kPad > kSize) return false;
  if (shelfX_ + w + kPad > kSize) {
    // A new shelf starts below the tallest glyph of the current one, plus padding.
    shelfY_ += shelfH_ + kPad;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + kPad > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPad;
  if (h > shelfH_) shelfH_ = h;
  return true;
}

const AtlasGlyph* TextAtlas::find(uint32_t codepoint, int pixelSize) {
  // Size in the high 32 bits, codepoint in the low: size 16 and 'A' (0x41) give
  // 0x0000001000000041.
  const uint64_t key = (uint64_t(uint32_t(pixelSize)) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  const Glyph& glyph = fontGlyph(codepoint, pixelSize);
  AtlasGlyph entry;
  entry.glyph = &glyph;
  // A glyph with no pixels, such as a space, or too little coverage data is cached without using
  // texture space; its texture coordinates keep AtlasGlyph's defaults.
  if (glyph.width > 0 && glyph.height > 0 &&
      glyph.coverage.size() >= size_t(glyph.width) * size_t(glyph.height)) {
    int x = 0, y = 0;
    // Atlas full: nothing is cached, so the same glyph is tried again on the next call.
    if (!place(glyph.width, glyph.height, x, y)) return nullptr;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE,
                    glyph.coverage.data());
    entry.u0 = float(x) / kSize;
    entry.v0 = float(y) / kSize;
    entry.u1 = float(x + glyph.width) / kSize;
    entry.v1 = float(y + glyph.height) / kSize;
  }
  return &glyphs_.emplace(key, entry).first->second;
}

}  // namespace pf::sdl
