#include "gameplay/hud.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "game/access.h"
#include "game/game.h"
#include "game/language.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {

constexpr pf::Color SCORE_COLOR = pf::rgb(120, 50, 50);
constexpr pf::Color TIME_COLOR = pf::rgb(90, 90, 90);
constexpr pf::Color CHARGE_COLOR = pf::rgb(100, 100, 255);
constexpr pf::Color HP_COLOR = pf::rgb(255, 100, 100);
constexpr pf::Color JUMP_COLOR = pf::rgb(255, 255, 100);
constexpr pf::Color EMPTY_COLOR = pf::rgb(200, 200, 200);
constexpr pf::Color CROSSHAIR_COLOR = pf::rgb(55, 55, 55);
// Dark enough that the blue of the charge keeps 3:1 even over a white
// wall; the scene still shows through a little.
constexpr pf::Color PLATE_COLOR = pf::rgba(6, 8, 14, 220);
// The score's dark red and the time's grey are the game's own colours; a
// pale plate, not a dark one, is what lets them read over any backdrop.
constexpr pf::Color TEXT_PLATE_COLOR = pf::rgba(240, 236, 228, 230);
// The score's own size: 16 or 17 is small for the one number a player
// looks for.
constexpr int SCORE_TEXT_SIZE = 20;

// A bar filled from x1 to x1 + fill, empty from there to x2.
void drawBar(int x1, int y1, int fill, int x2, int y2, pf::Color color) {
  pf::drawRect(x1, y1, x1 + fill, y2, color);
  pf::drawRect(x1 + fill, y1, x2, y2, EMPTY_COLOR);
}

// A plate with rounded corners, row by row so that no pixel is blended twice.
void drawPlate(int x1, int y1, int x2, int y2, pf::Color color = PLATE_COLOR) {
  constexpr int INSET[] = {4, 2, 1, 1};
  constexpr int ROWS = int(std::size(INSET));
  for (int i = 0; i < ROWS; ++i) {
    pf::drawRect(x1 + INSET[i], y1 + i, x2 - INSET[i], y1 + i + 1, color);
    pf::drawRect(x1 + INSET[i], y2 - 1 - i, x2 - INSET[i], y2 - i, color);
  }
  pf::drawRect(x1, y1 + ROWS, x2, y2 - ROWS, color);
}

std::string scoreText(int32_t score) {
  char text[48];
  std::snprintf(text, sizeof text, language() == Language::English ? "Score: %d" : "Score：%d", score);
  return text;
}

int widthAt(int size, const std::string& text) {
  const int previous = pf::textSize();
  pf::setTextSize(size);
  const int w = pf::textWidth(text.c_str());
  pf::setTextSize(previous);
  return w;
}

}  // namespace

std::string hudTimeText(int32_t f) {
  char text[32];
  if (f >= 17999) return "Time  0:00";
  const int32_t s = f / 60;
  const int32_t r = s % 60;
  if (r == 0)
    std::snprintf(text, sizeof text, "Time %d:00", 5 - f / 3600);
  else if (60 - r < 10)
    std::snprintf(text, sizeof text, "Time %d:0%1d", 4 - f / 3600, 60 - r);
  else
    std::snprintf(text, sizeof text, "Time %d:%2d", 4 - f / 3600, 60 - r);
  return text;
}

void drawHudPlates() {
  const Game& g = game();
  const Player& p = player();
  // Score over the jump bar, bottom left; as wide as the score needs.
  const int scoreRight = 30 + widthAt(SCORE_TEXT_SIZE, scoreText(p.score)) + 10;
  drawPlate(12, 424, std::max(148, scoreRight), 450, TEXT_PLATE_COLOR);
  drawPlate(12, 450, 148, 476);
  const int size = pf::textSize();
  drawPlate(272, 14, 280 + widthAt(size, hudTimeText(g.frameClock)) + 8, 20 + size + 5, TEXT_PLATE_COLOR);
  // Bomb dots, charge bar and hit points, bottom right.
  drawPlate(490, 386, 610, 476);
}

void drawHud() {
  const Game& g = game();
  const Player& p = player();

  drawHudPlates();
  const int size = pf::textSize();
  pf::setTextSize(SCORE_TEXT_SIZE);
  pf::drawText(30, 430, scoreText(p.score).c_str(), SCORE_COLOR);
  pf::setTextSize(size);
  pf::drawText(280, 20, hudTimeText(g.frameClock).c_str(), TIME_COLOR);

  const int32_t c = p.bombCharge;
  drawBar(500, 420, c % 100, 600, 440, CHARGE_COLOR);
  if (c >= 100) pf::drawCircle(511, 400, 10, CHARGE_COLOR);
  if (c >= 200) pf::drawCircle(548, 400, 10, CHARGE_COLOR);
  if (c >= 300) pf::drawCircle(585, 400, 10, CHARGE_COLOR);

  // Easy doubles the hit points; the bar keeps its 100 pixels.
  const int32_t w = g.mode == MODE_EASY ? p.hp / 2 : p.hp;
  drawBar(500, 450, w, 600, 470, HP_COLOR);

  drawBar(20, 450, p.jumpEnergy, 140, 470, JUMP_COLOR);

  pf::drawRect(312, 240, 328, 241, CROSSHAIR_COLOR);
  pf::drawRect(320, 232, 321, 248, CROSSHAIR_COLOR);
}

}  // namespace dv
