/*
 * Draws the title menu from the state the loop passes in, plus the game, player and settings it
 * reads. drawTitleMenu clears the screen, draws the five fixed row labels and the cursor, then
 * hands off to one panel for the highlighted row. The panels show the mode list, the current
 * controls, the high scores or the options, after which the frame is presented. The controls panel
 * builds its text from the live key bindings, writing one-letter keys full width in Japanese. The
 * first frame drawn records a startup trace point.
 */
#include <initializer_list>
#include <string>

#include "app/title_menu.h"
#include "app/user_settings.h"
#include "game/access.h"
#include "game/game.h"
#include "game/language.h"
#include "game/startup_trace.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {

constexpr pf::Color MENU_COLOR = pf::rgb(200, 200, 200);
constexpr pf::Color HIGHLIGHT_COLOR = pf::rgb(250, 222, 222);

struct Label {
  int x, y;
  const char* text;
};

void drawLabels(std::initializer_list<Label> labels) {
  for (const Label& l : labels) pf::drawText(l.x, l.y, l.text, MENU_COLOR);
}

// Index 0..3, in the same order as the high-score slots drawn by drawScoresRow.
const char* modeName(int i) {
  static constexpr const char* JA[4] = {"簡単", "普通", "難しい", "ＶＥＬＴＯ"};
  static constexpr const char* EN[4] = {"Easy", "Normal", "Hard", "VELTO"};
  return tr(JA[i], EN[i]);
}

// Three description lines per mode, in modeName order; MODE_LINES_EN holds the English of each
// line.
constexpr const char* MODE_LINES[4][3] = {
    {"耐久力二倍 敵少な目", "初めて遊ぶ人にお勧め", "ゲームに慣れよう"},
    {"ノーマルモード", "慣れてきたらこちら", "高得点を狙おう"},
    {"敵の性能上昇", "クリア困難", "なんとか生き残ろう"},
    {"新感覚弾幕ゲーム-VELTO-", "おまけです 暇つぶしにどうぞ", "開始8秒は読み込みの為処理が遅くなります"},
};

constexpr const char* MODE_LINES_EN[4][3] = {
    {"Twice the armour, fewer enemies", "For your first games", "Get the feel of the game"},
    {"The normal mode", "Once you know your way around", "Go for a high score"},
    {"Stronger enemies", "Hard to clear", "Try to survive"},
    {"A new kind of bullet storm: VELTO", "A bonus mode to pass the time", "The first 8 s run slowly while loading"},
};

void drawSortieRow(int32_t modeIndex, bool listOpen) {
  for (int i = 0; i < 4; ++i) pf::drawText(200, 50 + 30 * i, modeName(i), MENU_COLOR);
  // The mode names always show on the Sortie row. The cursor, hints and descriptions appear only
  // with the list open and a valid index, which also keeps the table lookups within 0..3.
  if (!listOpen || modeIndex < 0 || modeIndex > 3) return;
  pf::drawText(180, 50 + 30 * modeIndex, CURSOR_MARKER, MENU_COLOR);
  drawLabels({{220, 270, tr("Enterでゲームスタート", "Enter: start the game")},
              {220, 300, tr("左キーで戻る", "Left: back")}});
  pf::drawText(200, 50 + 30 * modeIndex, modeName(modeIndex), HIGHLIGHT_COLOR);
  // The three description lines go at y 180, 210 and 240, below the four names.
  for (int i = 0; i < 3; ++i)
    pf::drawText(200, 180 + 30 * i, tr(MODE_LINES[modeIndex][i], MODE_LINES_EN[modeIndex][i]), MENU_COLOR);
}

int32_t bindingOf(KeyAction action) { return currentSettings().keys[size_t(action)]; }

// The name of the key bound to `action`. In Japanese a one-letter name is
// written full width, as the menu's own "Ｑキー".
std::string keyLabel(KeyAction action) {
  const std::string name = pf::keyName(bindingOf(action));
  // English, names longer than one character and anything outside the printable ASCII range
  // '!'..'~' come back unchanged.
  if (language() == Language::English || name.size() != 1 || name[0] < '!' || name[0] > '~') return name;
  // Full-width forms follow ASCII in order from U+FF01, so 'Q' (0x51) becomes 0xFF01 + 0x30 =
  // U+FF31.
  const uint32_t wide = 0xFF01 + uint32_t(name[0] - '!');  // U+FF01..U+FF5E
  // Encodes the code point as three UTF-8 bytes (1110xxxx, then two 10xxxxxx); every value in
  // U+FF01..U+FF5E takes exactly three.
  return {char(0xE0 | (wide >> 12)), char(0x80 | ((wide >> 6) & 0x3F)), char(0x80 | (wide & 0x3F))};
}

// The four driving keys: "WASD" / "W A S D" while each is one letter,
// otherwise with a separator that keeps longer names apart.
std::string driveKeys() {
  const KeyAction order[] = {ACTION_FORWARD, ACTION_LEFT, ACTION_BACK, ACTION_RIGHT};
  bool letters = true;
  for (KeyAction a : order) letters = letters && std::string(pf::keyName(bindingOf(a))).size() == 1;
  // One-letter names W, A, S, D give "WASD" in Japanese and "W A S D" in English. If any name is
  // longer, " / " or "・" separates them. The test reads the raw key names, not keyLabel's
  // full-width forms.
  const char* between = language() == Language::English ? (letters ? " " : " / ") : (letters ? "" : "・");
  std::string out;
  for (KeyAction a : order) out += (out.empty() ? "" : between) + std::string(pf::keyName(bindingOf(a)));
  return out;
}

// The keys as they are bound: the settings screen may have moved them.
void drawControlsRow() {
  const bool en = language() == Language::English;
  // Each entry picks its language here; they are drawn below between the fixed mouse and Esc
  // lines, so lines[5] (jump) comes last at y 290.
  const std::string lines[] = {
      en ? "Arrows, " + driveKeys() + ": drive" : "矢印," + driveKeys() + "キー：移動",
      en ? "Left click or " + keyLabel(ACTION_FIRE) + ": fire" : "左クリック," + keyLabel(ACTION_FIRE) + "キー：通常攻撃",
      en ? "Right click or " + keyLabel(ACTION_BOMB) + ": bomb" : "右クリック," + keyLabel(ACTION_BOMB) + "キー：ボム",
      en ? keyLabel(ACTION_VIEW) + ": switch the view" : keyLabel(ACTION_VIEW) + "キー：視点切り替え",
      en ? keyLabel(ACTION_PAUSE) + ": open the menu" : keyLabel(ACTION_PAUSE) + "キー：メニューを開く",
      en ? keyLabel(ACTION_JUMP) + ": jump" : keyLabel(ACTION_JUMP) + "：ジャンプ",
  };
  pf::drawText(200, 80, lines[0].c_str(), MENU_COLOR);
  pf::drawText(200, 110, tr("マウス：向きを変える", "Mouse: turn and aim"), MENU_COLOR);
  pf::drawText(200, 140, lines[1].c_str(), MENU_COLOR);
  pf::drawText(200, 170, lines[2].c_str(), MENU_COLOR);
  pf::drawText(200, 200, lines[3].c_str(), MENU_COLOR);
  pf::drawText(200, 230, lines[4].c_str(), MENU_COLOR);
  pf::drawText(200, 260, tr("ＥＳＣ：メニューを開く", "Esc: open the menu"), MENU_COLOR);
  pf::drawText(200, 290, lines[5].c_str(), MENU_COLOR);
  pf::drawText(220, 320, tr("Enterか右キーを押すと基本的な動作説明を表示", "Enter or Right: how to play"), MENU_COLOR);
}

// Slots 0..3 follow the mode order of modeName.
void drawScoresRow(const Game& g) {
  if (language() == Language::English) {
    pf::drawTextF(200, 110, MENU_COLOR, "Easy: %d", g.highScores[0]);
    pf::drawTextF(200, 140, MENU_COLOR, "Normal: %d", g.highScores[1]);
    pf::drawTextF(200, 170, MENU_COLOR, "Hard: %d", g.highScores[2]);
    pf::drawTextF(200, 200, MENU_COLOR, "VELTO: %d", g.highScores[3]);
    return;
  }
  pf::drawTextF(200, 110, MENU_COLOR, "簡単:%d", g.highScores[0]);
  pf::drawTextF(200, 140, MENU_COLOR, "普通:%d", g.highScores[1]);
  pf::drawTextF(200, 170, MENU_COLOR, "難しい:%d", g.highScores[2]);
  pf::drawTextF(200, 200, MENU_COLOR, "ＶＥＬＴＯ:%d", g.highScores[3]);
}

// The three option lines show even with the list closed; opening it adds the cursor at y 140 + 30
// × optionRow and highlights that line.
void drawOptionsRow(const Player& p, bool listOpen, int32_t optionRow) {
  const char* viewLabel = tr("視点：", "View");
  const char* sensitivityLabel = tr("マウス感度：", "Sensitivity");
  const char* deleteLabel = tr("ハイスコア削除", "Delete high scores");
  const char* back = tr("Enterで戻る", "Enter: back");
  pf::drawText(200, 140, viewLabel, MENU_COLOR);
  pf::drawText(250, 140, p.viewMode == 1 ? tr("三人称", "Third person") : tr("一人称", "First person"), MENU_COLOR);
  pf::drawText(200, 170, sensitivityLabel, MENU_COLOR);
  pf::drawTextF(310, 170, MENU_COLOR, "%.3f", double(p.mouseSensitivity));
  pf::drawText(200, 200, deleteLabel, MENU_COLOR);
  if (!listOpen) return;
  pf::drawText(180, 140 + 30 * optionRow, CURSOR_MARKER, MENU_COLOR);
  switch (optionRow) {
    case 0:
      pf::drawText(200, 140, viewLabel, HIGHLIGHT_COLOR);
      pf::drawText(220, 230, back, MENU_COLOR);
      break;
    case 1:
      pf::drawText(200, 170, sensitivityLabel, HIGHLIGHT_COLOR);
      pf::drawText(220, 230, back, MENU_COLOR);
      break;
    case 2:
      pf::drawText(200, 200, deleteLabel, HIGHLIGHT_COLOR);
      break;
    case 3:
      pf::drawText(200, 230, tr("本当に削除してもよければYキーを押してください", "Press Y to delete the high scores for good"),
                   HIGHLIGHT_COLOR);
      break;
  }
}

}  // namespace

void drawTitleMenu(int32_t modeIndex, int32_t row, bool listOpen, int32_t optionRow) {
  pf::clearScreen();
  drawLabels({
      {250, 400, tr("矢印キーとEnterで選択してください", "Choose with the arrow keys and Enter")},
      {50, 50, tr("出撃", "Sortie")},
      {50, 80, tr("操作説明", "Controls")},
      {50, 110, tr("ハイスコア", "High scores")},
      {50, 140, tr("オプション", "Options")},
      {50, 170, tr("終了", "Quit")},
  });
  // The F2 hint shows only when runTitleMenu would open the settings screen.
  if (settingsInUse()) pf::drawText(250, 430, tr("F2：設定", "F2: Settings"), MENU_COLOR);
  // The cursor sits at x 30 on the highlighted row's label, 30 pixels per row from y 50.
  pf::drawText(30, 50 + 30 * row, CURSOR_MARKER, MENU_COLOR);
  switch (row) {
    case 0: drawSortieRow(modeIndex, listOpen); break;
    case 1: drawControlsRow(); break;
    case 2: drawScoresRow(game()); break;
    case 3: drawOptionsRow(player(), listOpen, optionRow); break;
    default: break;
  }
  pf::present();
  // Traced once per run, after the first frame has been presented.
  static bool shown = false;
  if (!shown) traceStartup("menu");
  shown = true;
}

}  // namespace dv
