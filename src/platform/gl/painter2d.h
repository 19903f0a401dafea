// The game's 2D operations on top of the batcher: filled rectangles and
// circles, stretched images and text, all in screen pixels.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/gl/batch2d.h"
#include "platform/gl/text_atlas.h"
#include "platform/gl/texture_cache.h"

namespace pf::gl {

class Painter2D {
 public:
  Painter2D(Batch2D& batch, TextAtlas& atlas, TextureCache& textures)
      : batch_(batch), atlas_(atlas), textures_(textures) {}

  // Two opposite corners; covers x1 <= x < x2, y1 <= y < y2 once ordered.
  void rect(int x1, int y1, int x2, int y2, Color c);
  // Pixels whose centres lie within radius + 1/2 of the centre pixel's
  // centre: 2 * radius + 1 pixels across. A negative radius draws nothing.
  void circle(int x, int y, int radius, Color c);
  void image(int handle, int x1, int y1, int x2, int y2);
  // Top-left of the text at (x, y); '\n' starts a new line.
  void text(int x, int y, const std::string& utf8, Color c, int size);

 private:
  void useAtlas() { batch_.use(atlas_.texture()); }
  const AtlasGlyph* glyph(uint32_t codepoint, int size);

  Batch2D& batch_;
  TextAtlas& atlas_;
  TextureCache& textures_;
};

}  // namespace pf::gl
