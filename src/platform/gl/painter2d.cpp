/*
 * Fills, circles and glyphs all draw from the text atlas (fills from its one solid texel), so
 * consecutive shapes and text share one batch texture, while an image switches the batch to its
 * own texture. The atlas is filled on demand: when a glyph no longer fits, pending quads are
 * flushed and the atlas restarts empty.
 */
#include "platform/gl/painter2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/image/image_store.h"
#include "platform/core/text/font.h"

namespace pf::gl {

void Painter2D::rect(int x1, int y1, int x2, int y2, Color c) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // A zero-width or zero-height rectangle draws nothing.
  if (x1 == x2 || y1 == y2) return;
  useAtlas();
  const float u = atlas_.solidU(), v = atlas_.solidV();
  batch_.quad(float(x1), float(y1), float(x2), float(y2), u, v, u, v, c.r, c.g, c.b, c.a);
}

void Painter2D::circle(int x, int y, int radius, Color c) {
  if (radius < 0) return;
  useAtlas();
  const float u = atlas_.solidU(), v = atlas_.solidV();
  const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
  // Enough sides that the polygon stays within a fraction of a pixel of the circle.
  const float r = float(radius) + 0.5f;
  // Roughly one side per 1.5 pixels of circumference, e.g. radius 10: r = 10.5, ceil(65.97 / 1.5)
  // = 44 sides.
  const int sides = std::clamp(int(std::ceil(2.0f * 3.14159265f * r / 1.5f)), 12, 256);
  // The circumradius is pushed out so the sides' midpoints lie on the circle.
  const float outer = r / std::cos(3.14159265f / float(sides));
  const Vertex2D centre{cx, cy, u, v, c.r, c.g, c.b, c.a};
  Vertex2D previous{cx + outer, cy, u, v, c.r, c.g, c.b, c.a};
  for (int i = 1; i <= sides; ++i) {
    const float a = 2.0f * 3.14159265f * float(i) / float(sides);
    const Vertex2D next{cx + outer * std::cos(a), cy + outer * std::sin(a), u, v, c.r, c.g, c.b, c.a};
    batch_.triangle(centre, previous, next);
    previous = next;
  }
}

void Painter2D::image(int handle, int x1, int y1, int x2, int y2) {
  // A cached texture skips the lookup; otherwise the image's pixels are uploaded once and then
  // dropped.
  GLuint texture = textures_.cachedImage(imageId(handle));
  if (!texture) {
    const ImageData* data = findImage(handle);
    if (!data) return;
    texture = textures_.forImage(*data);
    releaseImagePixels(handle);  // the texture is the copy that is drawn from now on
  }
  batch_.use(texture);
  // Full texture, white tint, so the image keeps its own colours.
  batch_.quad(float(x1), float(y1), float(x2), float(y2), 0, 0, 1, 1, 255, 255, 255);
}

const AtlasGlyph* Painter2D::glyph(uint32_t codepoint, int size) {
  if (const AtlasGlyph* g = atlas_.find(codepoint, size)) return g;
  // Full: draw what uses the old contents, then start the atlas afresh.
  batch_.flush();
  atlas_.reset();
  // May still be null (the caller then skips the character).
  return atlas_.find(codepoint, size);
}

void Painter2D::text(int x, int y, const std::string& utf8, Color c, int size) {
  if (size <= 0) return;
  useAtlas();
  const int ascent = fontAscent(size);
  const int lineHeight = fontLineHeight(size);
  // Starting at y + ascent makes (x, y) the top-left corner rather than the first baseline.
  int penX = x, baseline = y + ascent;
  for (uint32_t cp : decodeUtf8(utf8)) {
    if (cp == '\n') {
      penX = x;
      baseline += lineHeight;
      continue;
    }
    const AtlasGlyph* g = glyph(cp, size);
    if (!g || !g->glyph) continue;
    const Glyph& m = *g->glyph;
    // Blank glyphs such as spaces only advance the pen.
    if (m.width > 0 && m.height > 0) {
      const float left = float(penX + m.bearingX), top = float(baseline - m.bearingY);
      batch_.quad(left, top, left + float(m.width), top + float(m.height), g->u0, g->v0, g->u1, g->v1,
                  c.r, c.g, c.b, c.a);
    }
    penX += m.advance;
  }
}

}  // namespace pf::gl
