/*
 * Packs glyph bitmaps into one 1024 x 1024 texture on shelves. create() allocates an empty
 * texture, writes a 4 x 4 solid block at the origin and resets the shelf to start just right of
 * it. find() looks a glyph up by size and code point. On a miss it takes the bitmap from
 * fontGlyph, places it with place() and uploads its coverage with upload(), which widens it to
 * luminance-alpha pairs when the profile has no swizzle. When place() runs out of room, find()
 * returns null and leaves the map unchanged, so the caller must reset() and ask again.
 */
#include "platform/gl/text_atlas.h"

#include <vector>

#include "platform/core/text/font.h"

namespace pf::gl {

namespace {
constexpr int kPad = 1;      // empty texels around each glyph
constexpr int kSolid = 4;    // side of the solid block at the origin
}  // namespace

TextAtlas::~TextAtlas() { release(); }

void TextAtlas::create(const GlProfile& profile) {
  release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // One byte of coverage per texel, read as white with that alpha: by a
  // swizzle where there is one, else stored as luminance 255 + alpha.
  luminanceAlpha_ = !profile.textureSwizzle;
  format_ = luminanceAlpha_ ? GL_LUMINANCE_ALPHA : GL_RED;
  // Zero-filled, so texels not yet used sample as zero coverage.
  std::vector<uint8_t> empty(size_t(kSize) * kSize * (luminanceAlpha_ ? 2 : 1), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, luminanceAlpha_ ? GL_LUMINANCE_ALPHA : GL_R8, kSize, kSize, 0, format_,
               GL_UNSIGNED_BYTE, empty.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (!luminanceAlpha_) {
    // The swizzle fixes RGB at one and reads the red channel as alpha: white with the glyph's
    // coverage.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  std::vector<uint8_t> solid(size_t(kSolid) * kSolid, 255);
  upload(0, 0, kSolid, kSolid, solid.data());
  // This is the centre of the block: 4 * 0.5 / 1024 is about 0.00195, so nearest sampling lands on
  // solid texels.
  solidUv_ = (kSolid * 0.5f) / kSize;
  reset();
}

void TextAtlas::upload(int x, int y, int w, int h, const uint8_t* coverage) {
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!luminanceAlpha_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format_, GL_UNSIGNED_BYTE, coverage);
    return;
  }
  std::vector<uint8_t> texels(size_t(w) * size_t(h) * 2);
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
    // Luminance is fixed at 255 (white), and the coverage byte becomes the alpha.
    texels[i * 2] = 255;
    texels[i * 2 + 1] = coverage[i];
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format_, GL_UNSIGNED_BYTE, texels.data());
}

void TextAtlas::release() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  glyphs_.clear();
}

void TextAtlas::reset() {
  glyphs_.clear();
  // The first shelf starts at x = 5, past the block and its pad. Its height starts at 4, so the
  // next shelf begins below the block.
  shelfX_ = kSolid + kPad;
  shelfY_ = 0;
  shelfH_ = kSolid;
}

bool TextAtlas::place(int w, int h, int& x, int& y) {
  // A glyph that could never fit, even on an empty atlas, is refused outright.
  if (w + kPad > kSize || h + kPad > kSize) return false;
  if (shelfX_ + w + kPad > kSize) {
    // The next shelf starts below the current shelf's tallest glyph plus the pad. Example: shelfY_
    // 0 and shelfH_ 16 give a new shelf at y 17.
    shelfY_ += shelfH_ + kPad;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  // There is no vertical room left. Glyphs already placed stay valid until reset().
  if (shelfY_ + h + kPad > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPad;
  if (h > shelfH_) shelfH_ = h;
  return true;
}

const AtlasGlyph* TextAtlas::find(uint32_t codepoint, int pixelSize) {
  // The pixel size goes in the high 32 bits and the code point in the low 32, so one character at
  // two sizes gets two entries.
  const uint64_t key = (uint64_t(uint32_t(pixelSize)) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  const Glyph& glyph = fontGlyph(codepoint, pixelSize);
  AtlasGlyph entry;
  entry.glyph = &glyph;
  // Empty bitmaps, or coverage too short for the stated size, take no atlas space. They are still
  // cached, keeping the glyph pointer, with a zero texture rectangle.
  if (glyph.width > 0 && glyph.height > 0 &&
      glyph.coverage.size() >= size_t(glyph.width) * size_t(glyph.height)) {
    int x = 0, y = 0;
    // Returns before emplace, so after reset() the glyph is looked up and placed afresh.
    if (!place(glyph.width, glyph.height, x, y)) return nullptr;
    upload(x, y, glyph.width, glyph.height, glyph.coverage.data());
    entry.u0 = float(x) / kSize;
    entry.v0 = float(y) / kSize;
    entry.u1 = float(x + glyph.width) / kSize;
    entry.v1 = float(y + glyph.height) / kSize;
  }
  return &glyphs_.emplace(key, entry).first->second;
}

}  // namespace pf::gl
