// The game's text face: a Japanese-capable font found through fontconfig,
// rasterised by FreeType at pixel sizes, glyphs cached.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct Glyph {
  int width = 0, height = 0;     // bitmap size in pixels
  int bearingX = 0, bearingY = 0;  // from the pen position on the baseline to the bitmap's top-left (y up)
  int advance = 0;               // pen advance in pixels
  std::vector<uint8_t> coverage; // width * height, 0..255, rows top to bottom
};

// Pixel metrics of the face at a size: text drawn at (x, y) has its top at y
// and its baseline at y + ascent(size).
int fontAscent(int pixelSize);
int fontLineHeight(int pixelSize);

// The glyph of a code point at a pixel size (a missing glyph gives the
// face's fallback box). The reference is valid for the program's life.
const Glyph& fontGlyph(uint32_t codepoint, int pixelSize);

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& utf8);

// Width in pixels of a string at a size.
int measureText(const std::string& utf8, int pixelSize);

// Finds and opens the face on the background thread (fontconfig's first
// search is slow); the first use of the face waits for it if need be.
void openFontInBackground();

// True when a font file was found and opened.
bool fontAvailable();
std::string fontPath();

}  // namespace pf
