// Every screen of text in both languages at both text sizes of a run (16
// before the first pause, 17 after): nothing leaves the 640 x 480 screen,
// no two texts overlap, and the English screens carry no Japanese.
#include "app/settings_screen.h"
#include "app/title_menu.h"
#include "app/user_settings.h"
#include "game/app_fixture.h"
#include "game/language.h"
#include "gameplay/hud.h"
#include "gameplay/pause_menu.h"

namespace dvtest {
namespace {

using dv::Language;

struct Box {
  int x1, y1, x2, y2;
  std::string text;
};

Box boxOf(const pf::DrawRecord& r) {
  const int previous = pf::textSize();
  pf::setTextSize(r.textSize);
  const int w = pf::textWidth(r.text.c_str());
  pf::setTextSize(previous);
  return {r.x1, r.y1, r.x1 + w, r.y1 + r.textSize, r.text};
}

bool asciiOrMarker(const std::string& text) {
  std::string rest = text;
  for (size_t at; (at = rest.find(dv::CURSOR_MARKER)) != std::string::npos;) rest.erase(at, 3);
  for (unsigned char c : rest)
    if (c >= 0x80) return false;
  return true;
}

constexpr int SLACK = 2;

class TextLayout : public AppFixture {
 protected:
  // Checks the texts of one screen; `what` names it in failures.
  void check(const std::vector<pf::DrawRecord>& records, const std::string& what, bool englishOnly) {
    // Only what the last clear left: earlier screens' draws are gone.
    size_t first = 0;
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i].kind == pf::DrawRecord::Kind::Clear) first = i + 1;
    std::vector<Box> boxes;
    for (size_t i = first; i < records.size(); ++i)
      if (records[i].kind == pf::DrawRecord::Kind::Text && !records[i].text.empty()) boxes.push_back(boxOf(records[i]));
    ASSERT_FALSE(boxes.empty()) << what;
    for (const Box& b : boxes) {
      EXPECT_TRUE(b.x1 >= 0 && b.y1 >= 0 && b.x2 <= pf::SCREEN_W && b.y2 <= pf::SCREEN_H)
          << what << ": '" << b.text << "' spans " << b.x1 << ".." << b.x2 << " x " << b.y1 << ".." << b.y2;
      if (englishOnly) {
        EXPECT_TRUE(asciiOrMarker(b.text)) << what << ": '" << b.text << "'";
      }
    }
    // A highlight or a shadow redraws the same text; different texts never meet.
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        if (a.text == b.text) continue;
        // Advances end in a glyph's side bearing (a full-width colon is half
        // blank): a pixel or two of shared advance is no overlap of ink.
        const bool meet = a.x1 + SLACK < b.x2 && b.x1 + SLACK < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
        EXPECT_FALSE(meet) << what << ": '" << a.text << "' meets '" << b.text << "'";
      }
  }

  void everyScreen(Language language, int size) {
    dv::setLanguage(language);
    const bool english = language == Language::English;
    const std::string tag = std::string(english ? "en" : "ja") + "/" + std::to_string(size);
    tank->mouseSensitivity = -0.123f;  // the widest value the Options list shows
    for (int32_t view : {1, -1}) {
      tank->viewMode = view;
      for (int32_t row = 0; row < 5; ++row) {
        pf::setTextSize(size);
        dv::drawTitleMenu(0, row, false, 0);
        check(backend->presented(), tag + " title row " + std::to_string(row), english);
      }
      for (int32_t mode = 0; mode < 4; ++mode) {
        dv::drawTitleMenu(mode, 0, true, 0);
        check(backend->presented(), tag + " sortie mode " + std::to_string(mode), english);
      }
      for (int32_t line = 0; line < 4; ++line) {
        dv::drawTitleMenu(0, 3, true, line);
        check(backend->presented(), tag + " options line " + std::to_string(line), english);
      }
    }

    tank->score = 123456789;
    game->frameClock = 1;
    dv::drawHud();
    check(backend->frame(), tag + " HUD", english);
    pf::present();

    tapInMs(5, pf::KEY_ESCAPE);
    dv::runPauseMenu(*game);
    check(backend->front(), tag + " pause menu", english);
    pf::setTextSize(size);

    const std::string longest[] = {
        "",
        std::string(dv::tr("「", "Press a key for ")) + dv::tr("ジャンプ・ホバー", "Jump / hover") +
            dv::tr("」のキーを押してください（Escで取り消し）", " (Esc cancels)"),
        std::string("Right Bracket") + dv::tr("は「", " is already used for ") + dv::tr("視点切り替え", "Switch view") +
            dv::tr("」に使われています", "; press another key"),
    };
    dv::Settings wide;
    wide.language = language;
    wide.keys[dv::ACTION_FIRE] = pf::keyFromName("Right Bracket");
    dv::changeSettings(wide);
    for (int32_t page = 0; page < 2; ++page)
      for (const std::string& message : longest) {
        const int32_t rows = page == 0 ? dv::SETTINGS_ROWS : dv::KEY_ROWS;
        for (int32_t row = 0; row < rows; ++row) {
          dv::drawSettingsScreen(page, row, message);
          check(backend->presented(), tag + " settings page " + std::to_string(page) + " row " + std::to_string(row),
                false);
        }
      }
  }
};

TEST_F(TextLayout, JapaneseScreensFitAndKeepClearOfEachOther) {
  dv::useSettingsFile((dir / "settings.ini").string());  // so the hint line shows too
  for (int size : {16, 17}) everyScreen(Language::Japanese, size);
}

TEST_F(TextLayout, EnglishScreensFitKeepClearAndAreAllEnglish) {
  dv::useSettingsFile((dir / "settings.ini").string());
  for (int size : {16, 17}) everyScreen(Language::English, size);
}

}  // namespace
}  // namespace dvtest
