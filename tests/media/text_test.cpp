// Text: the Japanese face is found, its glyphs rasterise, widths add up.
#include <algorithm>

#include "media_fixture.h"
#include "platform/core/text/font.h"

namespace pf::test {
namespace {

// Counts a glyph as inked only if some coverage byte exceeds 128, so a few faint edge pixels do
// not pass; an empty coverage gives false.
bool hasInk(const Glyph& g) {
  return std::any_of(g.coverage.begin(), g.coverage.end(), [](uint8_t c) { return c > 128; });
}

TEST(Font, TheIpaGothicFaceIsChosen) {
  ASSERT_TRUE(fontAvailable());
  // Passes when the chosen font's path contains that file name anywhere; the full path is printed
  // on failure.
  EXPECT_NE(fontPath().find("ipag.ttf"), std::string::npos) << fontPath();
}

TEST(Font, JapaneseAndFullWidthGlyphsHaveRealShapes) {
  // U+10FFFD is unassigned: the face's fallback box, which real glyphs must not be.
  const Glyph& missing = fontGlyph(0x10FFFD, 16);
  // Every code point of every string is checked on its own, so a failure names both its string and
  // the offending code point in hex.
  for (const char* text : {"：", "ＶＥＬＴＯ", "ｧ", "終了", "ゲーム", "Score：", "ﾊﾟ"}) {
    for (uint32_t cp : decodeUtf8(text)) {
      const Glyph& g = fontGlyph(cp, 16);
      EXPECT_GT(g.advance, 0) << text;
      // Coverage holds one byte per pixel, so its length must be exactly width times height.
      EXPECT_EQ(g.coverage.size(), size_t(g.width * g.height)) << text;
      EXPECT_TRUE(hasInk(g)) << text << " U+" << std::hex << cp;
      // A glyph is taken for the fallback box only when both its coverage and its width match the
      // box; equal coverage at another width still passes.
      EXPECT_FALSE(g.coverage == missing.coverage && g.width == missing.width) << text << " U+" << std::hex << cp;
    }
  }
  // Two calls for the same code point and size return the same object, so the glyph is not
  // rasterised anew each time.
  EXPECT_EQ(&fontGlyph(U'終', 16), &fontGlyph(U'終', 16));  // cached
}

TEST(Font, FullWidthFormsTakeAWholeEmAndHalfWidthKanaHalf) {
  for (int size : {16, 17, 20}) {
    // Full-width forms advance exactly one pixel size, so five of them measure 85 at size 17;
    // half-width kana may round, and 8.5 at size 17 accepts 8 or 9.
    EXPECT_EQ(fontGlyph(U'：', size).advance, size);
    EXPECT_EQ(measureText("ＶＥＬＴＯ", size), 5 * size);
    EXPECT_NEAR(fontGlyph(U'ｧ', size).advance, size / 2.0, 0.5) << size;
  }
}

TEST(Font, WidthGrowsWithTheStringAndTheSize) {
  // The empty string measures zero, and each longer prefix below must be strictly wider than the
  // one before.
  EXPECT_EQ(measureText("", 16), 0);
  int previous = 0;
  for (const char* text : {"S", "Sc", "Score", "Score：", "Score：123"}) {
    const int w = measureText(text, 16);
    EXPECT_GT(w, previous) << text;
    previous = w;
  }
  EXPECT_GT(measureText("Time 4:59", 20), measureText("Time 4:59", 16));
  // The newline adds no width here.
  EXPECT_EQ(measureText("ab\ncd", 16), measureText("abcd", 16));
}

TEST(Font, MetricsScaleWithTheSize) {
  for (int size : {8, 16, 17, 20, 48}) {
    EXPECT_GT(fontAscent(size), 0);
    EXPECT_LE(fontAscent(size), fontLineHeight(size));
    EXPECT_GE(fontLineHeight(size), size);
  }
  EXPECT_GT(fontAscent(20), fontAscent(16));
  // A glyph sits on the baseline: its top is at most the ascent above it.
  const Glyph& a = fontGlyph(U'A', 16);
  EXPECT_LE(a.bearingY, fontAscent(16));
  EXPECT_GT(a.bearingY, 0);
}

using TextFacade = MediaPlatform;

TEST_F(TextFacade, TextWidthMeasuresAtTheCurrentSize) {
  // A fresh fixture measures at size 16, and setTextSize changes the size used by later calls.
  EXPECT_EQ(textWidth("終了"), measureText("終了", 16));
  setTextSize(20);
  EXPECT_EQ(textWidth("終了"), measureText("終了", 20));
  EXPECT_EQ(textWidth(nullptr), 0);
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::vector<uint32_t> codepoints;
};

TEST(Utf8, DecodesValidTextAndReplacesEachBrokenSequence) {
  const std::vector<Utf8Case> cases = {
      {"ascii", "Ab1", {'A', 'b', '1'}},
      {"full-width colon", "：", {0xFF1A}},
      {"half-width kana", "ｧ", {0xFF67}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"bad lead", "\xFF" "A", {0xFFFD, 'A'}},
      {"lone continuation", "\x80", {0xFFFD}},
      {"cut at the end", "\xE3\x81", {0xFFFD}},
      {"cut before ascii", "\xE3\x81" "A", {0xFFFD, 'A'}},
      {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"overlong three bytes", "\xE0\x80\xAF", {0xFFFD}},
      {"surrogate", "\xED\xA0\x80", {0xFFFD}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD}},
      {"highest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
  };
  // Each broken sequence must become U+FFFD and decoding must go on after it, so the ASCII that
  // follows a cut sequence survives; the case name tags any failure.
  for (const Utf8Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.codepoints) << c.name;
}

}  // namespace
}  // namespace pf::test
