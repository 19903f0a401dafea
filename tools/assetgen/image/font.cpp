/*
 * Finds the IPAGothic font through fontconfig and loads it once into a FreeType face that lasts
 * for the whole run. Glyphs from that face become coverage bitmaps and pixel metrics. renderGlyph
 * keeps each (codepoint, size, bold) result in a std::map, so the references it returns stay valid
 * as more glyphs are added. measureText adds up those cached advances over the codepoints that
 * utf8Codepoints yields. Every entry point goes through face(), which exits the program if the
 * font is missing or cannot be opened. Each call sets the pixel size before using the face,
 * because the shared face keeps whatever size was set last.
 */
#include "image/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

namespace assetgen {
namespace {

std::string findFontFile() {
  FcInit();
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string path;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  // The path is kept only when the best match's family really is IPAGothic. Otherwise fontconfig's
  // nearest substitute is discarded, and face() exits.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::string(reinterpret_cast<char*>(family)) == "IPAGothic")
    path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  // Nothing else asks fontconfig: give its caches back, so a leak checker
  // (the sanitizer build) sees a clean exit.
  FcFini();
  return path;
}

// The pictures must look the same on every machine: without the game's own
// face there is nothing sensible to draw, so stop.
FT_Face face() {
  // Both are created on the first successful call and kept afterwards; later calls return the
  // cached face.
  static FT_Library lib = nullptr;
  static FT_Face f = nullptr;
  if (f) return f;
  std::string path = findFontFile();
  // Short-circuit order: FreeType is initialised only once a path exists, and the face is opened
  // only after the library starts.
  if (path.empty() || FT_Init_FreeType(&lib) || FT_New_Face(lib, path.c_str(), 0, &f)) {
    std::fprintf(stderr, "assetgen: the IPAGothic font (fonts-ipafont-gothic) is needed for the pictures\n");
    std::exit(1);
  }
  return f;
}

}  // namespace

int fontAscent(int size) {
  FT_Face f = face();
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
  // ascender is in 26.6 fixed point, and the shift truncates it to whole pixels; for example 1216
  // becomes 19.
  return int(f->size->metrics.ascender >> 6);
}

const GlyphBitmap& renderGlyph(uint32_t cp, int size, bool bold) {
  static std::map<std::tuple<uint32_t, int, bool>, GlyphBitmap> cache;
  auto found = cache.find({cp, size, bold});
  if (found != cache.end()) return found->second;
  // The entry is created before loading, so a failed load or render leaves a zero-sized glyph
  // cached. That codepoint then draws nothing and advances 0.
  GlyphBitmap& g = cache[{cp, size, bold}];
  FT_Face f = face();
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
  // NO_BITMAP forces an outline glyph even where the face has embedded bitmaps, so emboldening can
  // apply.
  if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) return g;
  // The strength is in 26.6 units, which is size*3/64 pixels; size 16 gives 48, or 0.75 px.
  if (bold && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&f->glyph->outline, size * 3);
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL)) return g;
  const FT_Bitmap& b = f->glyph->bitmap;
  g.width = int(b.width);
  g.height = int(b.rows);
  g.left = f->glyph->bitmap_left;
  g.top = f->glyph->bitmap_top;
  // Adding 32 before the shift rounds the 26.6 advance to the nearest pixel. Bold adds size/16
  // more: +1 at size 16, +0 at size 13.
  g.advance = int((f->glyph->advance.x + 32) >> 6) + (bold ? size / 16 : 0);
  g.coverage.resize(size_t(g.width * g.height));
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.coverage[size_t(y * g.width + x)] = b.buffer[y * b.pitch + x];
  return g;
}

std::vector<uint32_t> utf8Codepoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = uint8_t(s[i]);
    // The lead byte sets the sequence length; for example "é" is C3 A9, which gives n=2, cp=0x03,
    // then (0x03<<6)|0x29 = 0xE9.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    // A sequence cut short at the end of the string keeps only the bits read so far. i still
    // advances by n, so the loop ends.
    for (int k = 1; k < n && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | (uint8_t(s[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(n);
  }
  return out;
}

// Glyph index 0 is the face's missing-glyph slot.
bool hasGlyph(uint32_t cp) { return FT_Get_Char_Index(face(), cp) != 0; }

int measureText(const std::string& utf8, int size, bool bold) {
  int w = 0;
  for (uint32_t cp : utf8Codepoints(utf8)) w += renderGlyph(cp, size, bold).advance;
  return w;
}

}  // namespace assetgen
