#include "gameplay/hud.h"

#include <cstdio>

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

// A bar filled from x1 to x1 + fill, empty from there to x2.
void drawBar(int x1, int y1, int fill, int x2, int y2, pf::Color color) {
  pf::drawRect(x1, y1, x1 + fill, y2, color);
  pf::drawRect(x1 + fill, y1, x2, y2, EMPTY_COLOR);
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

void drawHud() {
  const Game& g = game();
  const Player& p = player();

  if (language() == Language::English)
    pf::drawTextF(30, 430, SCORE_COLOR, "Score: %d", p.score);
  else
    pf::drawTextF(30, 430, SCORE_COLOR, "Score：%d", p.score);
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
