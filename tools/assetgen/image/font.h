// The game's Japanese face (fontconfig family "IPAGothic"), rasterised with
// FreeType for the pictures. Independent of the game library's text module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct GlyphBitmap {
  int width = 0, height = 0, left = 0, top = 0;  // top: baseline to bitmap top, y up
  int advance = 0;                               // pixels
  std::vector<uint8_t> coverage;
};

// Ascent of the face at a pixel size: text drawn at y has its baseline at y + ascent.
int fontAscent(int size);
// Cached for the life of the program.
const GlyphBitmap& renderGlyph(uint32_t codepoint, int size, bool bold);
std::vector<uint32_t> utf8Codepoints(const std::string& s);
int measureText(const std::string& utf8, int size, bool bold = false);
// Whether the face has a glyph for the character (else it draws nothing).
bool hasGlyph(uint32_t codepoint);

}  // namespace assetgen
