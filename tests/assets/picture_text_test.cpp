// The texts of the pictures, as the generator draws them: the English
// pictures hold no Japanese glyph, the Japanese ones are Japanese, the face
// has every character drawn, and no text leaves the picture or runs into
// another one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/font.h"
#include "image/howto_pages.h"

namespace {

using assetgen::Canvas;
using assetgen::Lang;
using assetgen::TextRun;

struct Picture {
  std::string name;
  Canvas canvas;
};

// Every picture that comes in both languages.
std::vector<Picture> pictures(Lang lang) {
  std::vector<Picture> out;
  std::vector<Canvas> pages = assetgen::howToPages(lang);
  for (size_t i = 0; i < pages.size(); ++i) out.push_back({"how" + std::to_string(i + 1), pages[i]});
  out.push_back({"gameclear", assetgen::endPicture(true, lang)});
  out.push_back({"gameover", assetgen::endPicture(false, lang)});
  return out;
}

const std::vector<Picture>& japanesePictures() {
  static const std::vector<Picture> p = pictures(Lang::Japanese);
  return p;
}
const std::vector<Picture>& englishPictures() {
  static const std::vector<Picture> p = pictures(Lang::English);
  return p;
}

// Kana, kanji, Japanese punctuation and the full-width forms (a full-width
// colon or letter is as foreign to an English line as a kanji).
bool japaneseGlyph(uint32_t cp) {
  return (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
         (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

bool anyJapanese(const std::string& text) {
  for (uint32_t cp : assetgen::utf8Codepoints(text))
    if (japaneseGlyph(cp)) return true;
  return false;
}

TEST(PictureTexts, TheEnglishPicturesHoldNoJapaneseGlyph) {
  ASSERT_EQ(englishPictures().size(), 12u);
  for (const Picture& p : englishPictures()) {
    EXPECT_GE(p.canvas.textRuns().size(), 3u) << p.name;
    for (const TextRun& r : p.canvas.textRuns()) EXPECT_FALSE(anyJapanese(r.text)) << p.name << ": " << r.text;
  }
}

TEST(PictureTexts, TheJapanesePicturesAreJapanese) {
  for (const Picture& p : japanesePictures()) {
    int japanese = 0;
    for (const TextRun& r : p.canvas.textRuns()) japanese += anyJapanese(r.text) ? 1 : 0;
    EXPECT_GE(japanese, 2) << p.name;
  }
}

TEST(PictureTexts, TheFaceHasEveryCharacterDrawn) {
  for (const auto* set : {&japanesePictures(), &englishPictures()})
    for (const Picture& p : *set)
      for (const TextRun& r : p.canvas.textRuns())
        for (uint32_t cp : assetgen::utf8Codepoints(r.text))
          EXPECT_TRUE(assetgen::hasGlyph(cp)) << p.name << ": U+" << std::hex << cp << " in " << r.text;
}

// A text's box: its advance across, its size down (the pictures' line
// pitch is always larger).
bool overlap(const TextRun& a, const TextRun& b) {
  return a.x < b.x + float(b.width) && b.x < a.x + float(a.width) && a.y < b.y + float(b.size) &&
         b.y < a.y + float(a.size);
}

TEST(PictureTexts, TextsStayInsideThePictureAndApart) {
  for (const auto* set : {&japanesePictures(), &englishPictures()})
    for (const Picture& p : *set) {
      const std::vector<TextRun>& runs = p.canvas.textRuns();
      for (size_t i = 0; i < runs.size(); ++i) {
        const TextRun& r = runs[i];
        EXPECT_GE(r.x, 8.0f) << p.name << ": " << r.text;
        EXPECT_LE(r.x + float(r.width), 632.0f) << p.name << ": " << r.text;
        EXPECT_GE(r.y, 0.0f) << p.name << ": " << r.text;
        EXPECT_LE(r.y + float(r.size), 480.0f) << p.name << ": " << r.text;
        for (size_t j = i + 1; j < runs.size(); ++j)
          EXPECT_FALSE(overlap(r, runs[j])) << p.name << ": \"" << r.text << "\" and \"" << runs[j].text << "\"";
      }
    }
}

}  // namespace
