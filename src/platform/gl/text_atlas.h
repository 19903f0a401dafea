// Glyphs of the game's face packed into one single-channel texture, keyed
// by code point and pixel size. The texture samples as white with the
// glyph's coverage as alpha, and a small solid block in its corner lets
// rectangles and circles share the text's texture (one batch for a HUD).
#pragma once

#include "platform/gl/gl_api.h"

#include <cstdint>
#include <unordered_map>

namespace pf {
struct Glyph;
}

namespace pf::gl {

struct AtlasGlyph {
  const Glyph* glyph = nullptr;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle of the bitmap
};

class TextAtlas {
 public:
  static constexpr int kSize = 1024;

  ~TextAtlas();
  void create(const GlProfile& profile);
  void release();

  GLuint texture() const { return texture_; }
  // Texture coordinates inside the solid block.
  float solidU() const { return solidUv_; }
  float solidV() const { return solidUv_; }

  // The glyph, packed on first use. Null when the atlas is full: the caller
  // draws what it has, calls reset() and asks again.
  const AtlasGlyph* find(uint32_t codepoint, int pixelSize);
  void reset();  // forgets every glyph (the texture is reused)

 private:
  bool place(int w, int h, int& x, int& y);
  void upload(int x, int y, int w, int h, const uint8_t* coverage);

  GLuint texture_ = 0;
  bool luminanceAlpha_ = false;
  GLenum format_ = GL_RED;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  float solidUv_ = 0;
};

}  // namespace pf::gl
