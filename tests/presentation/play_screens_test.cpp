// How play looks on the real backend (needs a display; the test command runs
// under Xvfb) over the generated table and room: the room shows around the
// table from every spot and in both views, the HUD's own colours read against
// what lies behind them, and the busiest scenes — the bonus mode's oranges,
// every enemy type — are written to <build>/screenshots/play_*.png for a look
// by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "enemies/enemy_alerts.h"
#include "weapons/play_screens.h"

namespace {

using pf::Vec3;
using screens::Pixels;

constexpr float PI = 3.14159265f;

// Relative luminance of an sRGB colour (WCAG).
double luminance(int r, int g, int b) {
  auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct HudElement {
  const char* name;
  int r, g, b;             // the game's colour for it
  int br, bg, bb;          // its colour before the plates
  int x1, y1, x2, y2;      // a window around where the game draws it (and nothing else)
  double least;            // the contrast it needs (WCAG: 4.5 for text, 3 for graphics)
};
// With a bomb charge of 250, a jump energy of 60 and full hit points.
const HudElement kHud[] = {
    {"score", 120, 50, 50, 120, 50, 50, 20, 420, 300, 450, 4.5},
    {"time", 90, 90, 90, 90, 90, 90, 260, 10, 420, 45, 4.5},
    {"crosshair", 55, 55, 55, 55, 55, 55, 305, 225, 336, 256, 3.0},
    {"charge bar", 100, 100, 255, 100, 100, 255, 500, 420, 550, 440, 3.0},
    {"bomb dots", 100, 100, 255, 100, 100, 255, 498, 388, 562, 413, 3.0},
    {"hit points", 255, 100, 100, 255, 100, 100, 500, 450, 600, 470, 3.0},
    {"jump", 255, 255, 100, 255, 255, 100, 20, 450, 80, 470, 3.0},
};

// The box that holds the pixels the HUD changed inside an element's window.
struct Box {
  int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
};
Box changedBox(const Pixels& under, const Pixels& hud, const HudElement& e) {
  Box b;
  for (int y = e.y1; y < e.y2; ++y)
    for (int x = e.x1; x < e.x2; ++x)
      if (screens::changed(under, hud, x, y, x + 1, y + 1)) {
        b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y), b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
      }
  return b;
}

// The median luminance of a picture over a box: what lies behind an element.
double medianBehind(const Pixels& picture, const Box& b) {
  std::vector<double> l;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x) {
      const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
      l.push_back(luminance(picture[i], picture[i + 1], picture[i + 2]));
    }
  if (l.empty()) return -1;
  std::nth_element(l.begin(), l.begin() + long(l.size() / 2), l.end());
  return l[l.size() / 2];
}

// Pixels so dark they can only be the void around a table with no room.
int voidPixels(const Pixels& p) {
  int n = 0;
  for (size_t i = 0; i < p.size(); i += 4)
    if (p[i] < 16 && p[i + 1] < 16 && p[i + 2] < 16) ++n;
  return n;
}

class PresentationScreens : public screens::PlayScreens {
 protected:
  PresentationScreens() : screens::PlayScreens("play") {}

  // Looking along yaw (0 is +X, PI / 2 is -Z) from `at` on the table.
  void stand(Vec3 at, float yaw, int view) {
    tank->viewMode = view;
    place(at, yaw);
    frames(3);
  }
  Vec3 ahead(float distance, float across) const {
    const Vec3 side{tank->aimDir.z, 0, -tank->aimDir.x};
    Vec3 p = tank->position + distance * Vec3{tank->aimDir.x, 0, tank->aimDir.z} + across * side;
    p.y = 0;
    return p;
  }
  dv::Enemy& add(int type, Vec3 at, int state) {
    world.enemies.push_back(dv::makeEnemy(type, at));
    dv::Enemy& e = world.enemies.back();
    e.active = true;
    if (type == 2)
      dv::setState(e, state);
    else
      e.state = state;
    return e;
  }
  void saveViews(const std::string& name) {
    for (int view : {1, -1}) {
      tank->viewMode = view;
      frames(1);
      save(drawn(true), name + (view == 1 ? "_third_person" : "_first_person"));
    }
  }
};

struct Spot {
  const char* name;
  Vec3 at;
  float yaw;
};
// Across the table and along its rim, toward every wall of the room.
const Spot kSpots[] = {
    {"centre", {0, 124, 0}, PI / 2},
    {"start", {3000, 124, 3000}, 3 * PI / 4},
    {"rim_east", {7300, 124, 600}, 0},
    {"rim_north", {-1500, 124, -7300}, PI / 2},
    {"corner_southwest", {-7200, 124, 7200}, PI / 4},
    {"rim_west", {-7300, 124, -1000}, PI},
    {"along_rim_south", {-5000, 124, 7250}, 0.15f},
};

// Each HUD element against what lies behind it, from every spot in both
// views: now on its plate, and as it was before the plates (its old colour
// on the bare scene), printed side by side.
TEST_F(PresentationScreens, TheRoomSurroundsTheTableAndTheHudReadsAgainstIt) {
  tank->score = 12345;
  tank->bombCharge = 250;
  tank->jumpEnergy = 60;
  std::map<std::string, std::pair<double, double>> worst;  // element: least now, least before
  std::printf("%-18s %-13s %-11s %13s %13s\n", "spot", "view", "element", "contrast now", "before");
  for (const Spot& s : kSpots)
    for (int view : {1, -1}) {
      const std::string where = std::string(s.name) + (view == 1 ? " third person" : " first person");
      stand(s.at, s.yaw, view);
      const Pixels bare = drawn(false), plates = drawnWith(dv::drawHudPlates), hud = drawn(true);
      EXPECT_LT(voidPixels(bare), 200) << where << ": black void around the table";
      for (const HudElement& e : kHud) {
        const Box box = changedBox(plates, hud, e);
        ASSERT_GE(box.x2, box.x1) << where << ": no " << e.name << " drawn";
        const double now = contrast(medianBehind(plates, box), luminance(e.r, e.g, e.b));
        const double before = contrast(medianBehind(bare, box), luminance(e.br, e.bg, e.bb));
        std::printf("%-18s %-13s %-11s %11.2f:1 %11.2f:1\n", s.name, view == 1 ? "third person" : "first person",
                    e.name, now, before);
        EXPECT_GE(now, e.least) << where << ": " << e.name;
        auto [it, fresh] = worst.try_emplace(e.name, now, before);
        if (!fresh) it->second = {std::min(it->second.first, now), std::min(it->second.second, before)};
      }
      save(hud, std::string(s.name) + (view == 1 ? "_third_person" : "_first_person"));
    }
  std::printf("least over the %zu views:\n", std::size(kSpots) * 2);
  for (const HudElement& e : kHud)
    std::printf("  %-11s %6.2f:1 now (needs %.1f)  %6.2f:1 before\n", e.name, worst[e.name].first, e.least,
                worst[e.name].second);
}

// The bonus mode late in a game: oranges bouncing all over the table.
TEST_F(PresentationScreens, TheBonusModesTableFullOfOranges) {
  stand({3000, 124, 3000}, 3 * PI / 4, 1);
  const Pixels calm = drawn(false);
  for (int i = 0; i < 220; ++i) {
    // A fixed scatter over the table, at staggered heights so they bounce out of step.
    const float x = -6800.0f + float((i * 2654) % 13600), z = -6800.0f + float((i * 7919) % 13600);
    dv::Enemy& e = add(4, {x, 150.0f + float((i * 37) % 700), z}, dv::STATE_ALERTED);
    const float heading = float(i) * 2.4f;  // already hopping, each its own way
    e.velocity = {float(e.speed) * std::cos(heading), 0, float(e.speed) * std::sin(heading)};
  }
  const Pixels oranges = frames(40);
  EXPECT_GT(screens::changed(calm, oranges, 0, 0, 640, 480), 5000);
  saveViews("velto_oranges");
}

// The same moment in full detail and with the levels of detail chosen by
// size on screen: hardly a pixel tells them apart, for far fewer triangles.
TEST_F(PresentationScreens, TheBonusModeLooksTheSameWithLevelsOfDetail) {
  stand({3000, 124, 3000}, 3 * PI / 4, 1);
  for (int i = 0; i < 300; ++i) {
    const float x = -7000.0f + float((i * 2654) % 14000), z = -7000.0f + float((i * 7919) % 14000);
    dv::Enemy& e = add(4, {x, 150.0f + float((i * 37) % 700), z}, dv::STATE_ALERTED);
    const float heading = float(i) * 2.4f;
    e.velocity = {float(e.speed) * std::cos(heading), 0, float(e.speed) * std::sin(heading)};
  }
  frames(40);
  auto draw = [this](int lod, int64_t& triangles) {
    backend->setLodOverride(lod);
    backend->takeDrawCounts();
    Pixels p = drawn(false);
    triangles = backend->takeDrawCounts().triangles;
    return p;
  };
  int64_t fullTriangles = 0, lodTriangles = 0;
  const Pixels full = draw(0, fullTriangles), chosen = draw(-1, lodTriangles);
  int differing = 0;
  double total = 0;
  Pixels difference(full.size(), 255);
  for (size_t i = 0; i < full.size(); i += 4) {
    const int d = std::abs(full[i] - chosen[i]) + std::abs(full[i + 1] - chosen[i + 1]) +
                  std::abs(full[i + 2] - chosen[i + 2]);
    total += d;
    if (d > 48) ++differing;
    for (int c = 0; c < 3; ++c) difference[i + size_t(c)] = uint8_t(255 - std::min(255, d * 4));
  }
  const double mean = total / (640.0 * 480.0);
  std::printf("full detail %lld triangles, by size %lld; %d pixels differ visibly, mean difference %.3f\n",
              (long long)fullTriangles, (long long)lodTriangles, differing, mean);
  EXPECT_LT(lodTriangles * 2, fullTriangles);
  EXPECT_LT(differing, 640 * 480 / 200) << "under half a percent of the screen";
  EXPECT_LT(mean, 1.0);
  save(full, "velto_full_detail");
  save(chosen, "velto_levels_of_detail");
  save(difference, "velto_lod_difference");
}

// Each kind of enemy in a row ahead of the tank: the three chasers, the gas
// apple idle, alert and chasing, the missile tank, an orange and both
// beetles; then the items beside it.
TEST_F(PresentationScreens, EveryEnemyTypeInARow) {
  stand({2500, 124, 2500}, 3 * PI / 4, 1);
  const Pixels calm = drawn(false);
  const float row = 1300;
  dv::Enemy& green = add(1, ahead(row, -900), dv::STATE_IDLE);
  green.model = green.variantModelG;
  dv::Enemy& blue = add(1, ahead(row, -700), dv::STATE_IDLE);
  blue.model = blue.variantModelB;
  dv::Enemy& red = add(1, ahead(row, -500), dv::STATE_IDLE);
  red.model = red.variantModelR;
  add(2, ahead(row, -250), dv::STATE_IDLE);
  add(2, ahead(row, -50), dv::STATE_ALERTED);
  dv::Enemy& chasing = add(2, ahead(row - 200, 150), dv::STATE_ATTACK);
  chasing.speed = 1;
  chasing.hp = 10000;
  add(3, ahead(row + 300, 400), dv::STATE_IDLE);
  add(4, ahead(row, 650) + Vec3{0, 100, 0}, dv::STATE_IDLE);
  add(5, ahead(row + 300, 850), dv::STATE_IDLE);
  add(6, ahead(row + 300, 1150), dv::STATE_IDLE);
  for (dv::Enemy& e : world.enemies) e.velocity = {0, 0, 0};
  const Pixels line = frames(12);
  EXPECT_GT(screens::changed(calm, line, 0, 0, 640, 480), 3000);
  saveViews("every_enemy");

  world.enemies.clear();
  for (int kind = 0; kind < 9; ++kind) {
    const Vec3 p = ahead(700, -480 + 120 * float(kind));
    dv::spawnItem(world, kind, p.x, 20, p.z);
  }
  const Pixels items = frames(20);
  EXPECT_GT(screens::changed(calm, items, 0, 0, 640, 480), 800);
  tank->viewMode = 1;
  save(drawn(true), "items_third_person");
}

}  // namespace
