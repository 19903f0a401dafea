#include <initializer_list>

#include "app/access.h"
#include "app/game.h"
#include "app/title_menu.h"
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

constexpr const char* MODE_NAMES[4] = {"簡単", "普通", "難しい", "ＶＥＬＴＯ"};

constexpr const char* MODE_LINES[4][3] = {
    {"耐久力二倍 敵少な目", "初めて遊ぶ人にお勧め", "ゲームに慣れよう"},
    {"ノーマルモード", "慣れてきたらこちら", "高得点を狙おう"},
    {"敵の性能上昇", "クリア困難", "なんとか生き残ろう"},
    {"新感覚弾幕ゲーム-VELTO-", "おまけです 暇つぶしにどうぞ", "開始8秒は読み込みの為処理が遅くなります"},
};

void drawSortieRow(int32_t modeIndex, bool listOpen) {
  for (int i = 0; i < 4; ++i) pf::drawText(200, 50 + 30 * i, MODE_NAMES[i], MENU_COLOR);
  if (!listOpen || modeIndex < 0 || modeIndex > 3) return;
  pf::drawText(180, 50 + 30 * modeIndex, CURSOR_MARKER, MENU_COLOR);
  drawLabels({{220, 270, "Enterでゲームスタート"}, {220, 300, "左キーで戻る"}});
  pf::drawText(200, 50 + 30 * modeIndex, MODE_NAMES[modeIndex], HIGHLIGHT_COLOR);
  for (int i = 0; i < 3; ++i) pf::drawText(200, 180 + 30 * i, MODE_LINES[modeIndex][i], MENU_COLOR);
}

void drawControlsRow() {
  drawLabels({
      {200, 80, "矢印,WASDキー：移動"},
      {200, 110, "マウス：向きを変える"},
      {200, 140, "左クリック：通常攻撃"},
      {200, 170, "右クリック：ボム"},
      {200, 200, "Ｑキー：視点切り替え"},
      {200, 230, "Ｐキー：メニューを開く"},
      {200, 260, "ＥＳＣ：メニューを開く"},
      {200, 290, "Space：ジャンプ"},
      {220, 320, "Enterか右キーを押すと基本的な動作説明を表示"},
  });
}

void drawScoresRow(const Game& g) {
  pf::drawTextF(200, 110, MENU_COLOR, "簡単:%d", g.highScores[0]);
  pf::drawTextF(200, 140, MENU_COLOR, "普通:%d", g.highScores[1]);
  pf::drawTextF(200, 170, MENU_COLOR, "難しい:%d", g.highScores[2]);
  pf::drawTextF(200, 200, MENU_COLOR, "ＶＥＬＴＯ:%d", g.highScores[3]);
}

void drawOptionsRow(const Player& p, bool listOpen, int32_t optionRow) {
  pf::drawText(200, 140, "視点：", MENU_COLOR);
  pf::drawText(250, 140, p.viewMode == 1 ? "三人称" : "一人称", MENU_COLOR);
  pf::drawText(200, 170, "マウス感度：", MENU_COLOR);
  pf::drawTextF(310, 170, MENU_COLOR, "%.3f", double(p.mouseSensitivity));
  pf::drawText(200, 200, "ハイスコア削除", MENU_COLOR);
  if (!listOpen) return;
  pf::drawText(180, 140 + 30 * optionRow, CURSOR_MARKER, MENU_COLOR);
  switch (optionRow) {
    case 0:
      pf::drawText(200, 140, "視点：", HIGHLIGHT_COLOR);
      pf::drawText(220, 230, "Enterで戻る", MENU_COLOR);
      break;
    case 1:
      pf::drawText(200, 170, "マウス感度：", HIGHLIGHT_COLOR);
      pf::drawText(220, 230, "Enterで戻る", MENU_COLOR);
      break;
    case 2:
      pf::drawText(200, 200, "ハイスコア削除", HIGHLIGHT_COLOR);
      break;
    case 3:
      pf::drawText(200, 230, "本当に削除してもよければYキーを押してください", HIGHLIGHT_COLOR);
      break;
  }
}

}  // namespace

void drawTitleMenu(int32_t modeIndex, int32_t row, bool listOpen, int32_t optionRow) {
  pf::clearScreen();
  drawLabels({
      {250, 400, "矢印キーとEnterで選択してください"},
      {50, 50, "出撃"},
      {50, 80, "操作説明"},
      {50, 110, "ハイスコア"},
      {50, 140, "オプション"},
      {50, 170, "終了"},
  });
  pf::drawText(30, 50 + 30 * row, CURSOR_MARKER, MENU_COLOR);
  switch (row) {
    case 0: drawSortieRow(modeIndex, listOpen); break;
    case 1: drawControlsRow(); break;
    case 2: drawScoresRow(game()); break;
    case 3: drawOptionsRow(player(), listOpen, optionRow); break;
    default: break;
  }
  pf::present();
}

}  // namespace dv
