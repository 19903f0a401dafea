// The head-up display: the time label and the gauges.
#include "game/app_fixture.h"
#include "game/language.h"
#include "gameplay/hud.h"

namespace dvtest {
namespace {

// The clock counts frames at 60 a second, so 18000 frames make five minutes; the label shows 300
// minus whole elapsed seconds, e.g. 599 frames is 9 s gone, leaving 291 s, "4:51", and 17940
// leaves "0:01". From 17999 on the table expects "Time  0:00", with two spaces, while 17998 still
// reads "0:01".
TEST(HudTime, CountsDownFromFiveMinutesAndRestsAtZero) {
  struct Case {
    int32_t frameClock;
    const char* text;
  };
  const Case cases[] = {
      {0, "Time 5:00"},     {1, "Time 5:00"},     {59, "Time 5:00"},    {60, "Time 4:59"},
      {599, "Time 4:51"},   {600, "Time 4:50"},   {660, "Time 4:49"},   {3059, "Time 4:10"},
      {3060, "Time 4:09"},  {3540, "Time 4:01"},  {3599, "Time 4:01"},  {3600, "Time 4:00"},
      {3660, "Time 3:59"},  {14400, "Time 1:00"}, {17940, "Time 0:01"}, {17998, "Time 0:01"},
      {17999, "Time  0:00"}, {18000, "Time  0:00"},
  };
  // The frame count is streamed with each failure so the failing row can be told apart.
  for (const Case& c : cases) EXPECT_EQ(dv::hudTimeText(c.frameClock), c.text) << "frameClock " << c.frameClock;
}

using Hud = AppFixture;

// One drawn rectangle's corners and colour, copied out of a DrawRecord for comparison.
struct Rect {
  int x1, y1, x2, y2;
  pf::Color color;
};

// The opaque rectangles: the gauges and the crosshair, not the plates.
std::vector<Rect> rects(const std::vector<pf::DrawRecord>& records) {
  // Only fully opaque rectangles are kept; the translucent plates, whose alpha is above 200 but
  // below 255, are left out.
  std::vector<Rect> out;
  for (const pf::DrawRecord& r : records)
    if (r.kind == pf::DrawRecord::Kind::Rect && r.color.a == 255) out.push_back({r.x1, r.y1, r.x2, r.y2, r.color});
  return out;
}

// Centres of all circles in draw order; each must also have x2 equal to 10.
std::vector<std::pair<int, int>> circles(const std::vector<pf::DrawRecord>& records) {
  std::vector<std::pair<int, int>> out;
  for (const pf::DrawRecord& r : records)
    if (r.kind == pf::DrawRecord::Kind::Circle) {
      EXPECT_EQ(r.x2, 10);
      out.emplace_back(r.x1, r.y1);
    }
  return out;
}

// Alpha is ignored, so only the hue of a gauge is checked.
bool sameColor(pf::Color a, pf::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

void expectRect(const Rect& r, int x1, int y1, int x2, int y2, pf::Color c) {
  EXPECT_EQ(r.x1, x1);
  EXPECT_EQ(r.y1, y1);
  EXPECT_EQ(r.x2, x2);
  EXPECT_EQ(r.y2, y2);
  EXPECT_TRUE(sameColor(r.color, c)) << int(r.color.r) << "," << int(r.color.g) << "," << int(r.color.b);
}

// Filled charge, hit points and jump, the grey unfilled remainder, and the crosshair.
const pf::Color CHARGE = pf::rgb(100, 100, 255), HP = pf::rgb(255, 100, 100), JUMP = pf::rgb(255, 255, 100),
                EMPTY = pf::rgb(200, 200, 200), CROSS = pf::rgb(55, 55, 55);

// The charge bar shows bombCharge % 100 and one dot per full hundred, 37 px apart from x 511: 250
// gives fill 50 and two dots. The hit-point bar is halved in Easy, so 51 gives 25. The jump bar,
// 120 px wide, shows the energy as it is.
TEST_F(Hud, GaugesFollowChargeHitPointsAndJumpEnergy) {
  struct Case {
    int32_t mode, bombCharge, hp, jumpEnergy;
    int chargeFill, hpFill;
    std::vector<std::pair<int, int>> circles;
  };
  const Case cases[] = {
      {dv::MODE_NORMAL, 300, 100, 120, 0, 100, {{511, 400}, {548, 400}, {585, 400}}},
      {dv::MODE_NORMAL, 250, 37, 60, 50, 37, {{511, 400}, {548, 400}}},
      {dv::MODE_EASY, 99, 200, 0, 99, 100, {}},
      {dv::MODE_EASY, 100, 51, 7, 0, 25, {{511, 400}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bombCharge);
    game->mode = c.mode;
    tank->bombCharge = c.bombCharge;
    tank->hp = c.hp;
    tank->jumpEnergy = c.jumpEnergy;
    // Presenting first leaves frame() holding only what drawHud draws.
    pf::present();
    dv::drawHud();
    const auto& drawn = backend->frame();
    const std::vector<Rect> r = rects(drawn);
    // Three gauges, each a filled part then an empty part, then the two crosshair bars.
    ASSERT_EQ(r.size(), 8u);
    expectRect(r[0], 500, 420, 500 + c.chargeFill, 440, CHARGE);
    expectRect(r[1], 500 + c.chargeFill, 420, 600, 440, EMPTY);
    expectRect(r[2], 500, 450, 500 + c.hpFill, 470, HP);
    expectRect(r[3], 500 + c.hpFill, 450, 600, 470, EMPTY);
    expectRect(r[4], 20, 450, 20 + c.jumpEnergy, 470, JUMP);
    expectRect(r[5], 20 + c.jumpEnergy, 450, 140, 470, EMPTY);
    expectRect(r[6], 312, 240, 328, 241, CROSS);
    expectRect(r[7], 320, 232, 321, 248, CROSS);
    EXPECT_EQ(circles(drawn), c.circles);
  }
}

// Frame 61 is one whole second gone, hence "4:59".
TEST_F(Hud, DrawsScoreAndTimeTexts) {
  tank->score = 4321;
  game->frameClock = 61;
  dv::drawHud();
  EXPECT_EQ(textsAt(backend->frame(), 30, 430), std::vector<std::string>{"Score：4321"});
  EXPECT_EQ(textsAt(backend->frame(), 280, 20), std::vector<std::string>{"Time 4:59"});
}

// Translucent dark plates lie under the score, the time, the gauges and the
// bomb dots, drawn before them, each pixel once; the score is drawn larger
// than the text around it and leaves the text size as it was.
TEST_F(Hud, PlatesLieUnderEveryTextGaugeAndDot) {
  struct Case {
    int32_t score, textSize;
    dv::Language language;
  };
  // A zero, a nine-digit and a negative score, at both starting text sizes and in both languages.
  const Case cases[] = {{0, 16, dv::Language::Japanese}, {123456789, 17, dv::Language::English}, {-50, 17, dv::Language::Japanese}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    dv::setLanguage(c.language);
    pf::setTextSize(c.textSize);
    tank->score = c.score;
    tank->bombCharge = 300;
    game->frameClock = 600;
    pf::present();
    dv::drawHud();
    const auto& drawn = backend->frame();
    std::vector<int> covered(size_t(pf::SCREEN_W) * pf::SCREEN_H, 0);
    // firstOpaque is the index of the first record that is not a plate; lastPlate is the index of
    // the last plate.
    size_t firstOpaque = drawn.size(), lastPlate = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const pf::DrawRecord& r = drawn[i];
      if (r.kind != pf::DrawRecord::Kind::Rect || r.color.a == 255) {
        firstOpaque = std::min(firstOpaque, i);
        continue;
      }
      lastPlate = i;
      const int brightness = r.color.r + r.color.g + r.color.b;
      EXPECT_TRUE(brightness < 60 || brightness > 600) << "dark, or pale under the dark texts";
      EXPECT_GT(r.color.a, 200);
      // Rectangles are half-open: x2 and y2 are not covered.
      for (int y = r.y1; y < r.y2; ++y)
        for (int x = r.x1; x < r.x2; ++x) ++covered[size_t(y) * pf::SCREEN_W + size_t(x)];
    }
    EXPECT_LT(lastPlate, firstOpaque) << "the plates go first";
    struct Box {
      const char* what;
      int x1, y1, x2, y2;
    };
    std::vector<Box> boxes = {{"charge bar", 500, 420, 600, 440}, {"hit points", 500, 450, 600, 470},
                              {"jump", 20, 450, 140, 470},        {"dots", 501, 390, 596, 411}};
    for (const pf::DrawRecord& r : drawn) {
      if (r.kind != pf::DrawRecord::Kind::Text) continue;
      // The width is measured at the record's own size, then the size is restored so the check at
      // the end still sees what drawHud left.
      const int previous = pf::textSize();
      pf::setTextSize(r.textSize);
      boxes.push_back({r.text.c_str(), r.x1, r.y1, r.x1 + pf::textWidth(r.text.c_str()), r.y1 + r.textSize});
      pf::setTextSize(previous);
      // The score is the only text drawn at x 30.
      if (r.x1 == 30) {
        EXPECT_GT(r.textSize, c.textSize) << "the score is larger";
      } else {
        EXPECT_EQ(r.textSize, c.textSize) << "the time keeps the text size";
      }
    }
    // A count of 0 means a pixel without a plate, and 2 means overlapping plates that darken it
    // twice.
    for (const Box& b : boxes)
      for (int y = b.y1; y < b.y2; ++y)
        for (int x = b.x1; x < b.x2; ++x)
          ASSERT_EQ(covered[size_t(y) * pf::SCREEN_W + size_t(x)], 1) << b.what << " at " << x << "," << y;
    EXPECT_EQ(pf::textSize(), c.textSize);
  }
}

}  // namespace
}  // namespace dvtest
