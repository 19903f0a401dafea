// The enemies told apart where a player meets them: each drawn 30 pixels
// tall on the table, coming at the tank with the game's light behind it,
// through the real renderer (the level of detail it picks at that size
// included). The apple stands round beside the red chaser's tall bean and
// shows its green leaf; the mine-layer reads teal and the bomber brown.
// The row is written to <build>/screenshots/enemies_30px.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/table_screens.h"
#include "platform/core/model/model_store.h"

namespace {

using pf::Vec3;
using screens::Pixels;

// What a model covers on screen, found against the same view without it.
struct Look {
  int pixels = 0, width = 0, height = 0;
  int teal = 0, brown = 0, green = 0, red = 0;  // covered pixels by hue
  int tealValue = 0;                            // summed brightness of the teal ones
  int white = 0;                                // near white: eyes, bellies, shine
};

// Hue in degrees and saturation 0..1 of an RGB colour.
void hueOf(int r, int g, int b, float& hue, float& saturation) {
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  saturation = hi > 0 ? float(hi - lo) / float(hi) : 0.0f;
  if (hi == lo) {
    hue = 0;
    return;
  }
  const float d = float(hi - lo);
  if (hi == r) hue = 60.0f * std::fmod(float(g - b) / d + 6.0f, 6.0f);
  else if (hi == g) hue = 60.0f * (float(b - r) / d + 2.0f);
  else hue = 60.0f * (float(r - g) / d + 4.0f);
}

class EnemyLooks : public screens::TableScreens {
 protected:
  EnemyLooks() : TableScreens("enemies") {}

  // Draws the stage (and the model, unless -1) from `eye` toward `target`
  // under the game's light; returns the screen.
  Pixels view(int model, Vec3 eye, Vec3 target) {
    pf::clearScreen();
    pf::setCamera(eye, target);
    pf::setPointLight({0, 0, 0}, 90000.0f, 0.1f, 0.0001f, 0.0f);
    pf::drawModel(game.stageModel);
    if (model >= 0) pf::drawModel(model);
    Pixels screen;
    EXPECT_TRUE(backend->readScreen(screen));
    return screen;
  }

  // The model `file` (drawn at `scale`) standing on the table between the
  // tank's start and the centre, turned toward the camera, `pixels` tall.
  Look look(const std::string& file, float scale, int pixels, Pixels& screen) {
    const int m = pf::loadModel(("model/" + file).c_str());
    EXPECT_GE(m, 0) << file;
    pf::setModelScale(m, {scale, scale, scale});
    const pf::ModelInstance* inst = pf::findModelInstance(m);
    const Vec3 lo = inst->data->boundsMin * scale, hi = inst->data->boundsMax * scale;
    const Vec3 spot{1200, 0, 1200};
    pf::setModelPosition(m, spot + Vec3{0, -lo.y, 0});
    const float tall = hi.y - lo.y;
    const Vec3 target = spot + Vec3{0, tall * 0.5f, 0};
    const float distance = tall * 480.0f / (2.0f * std::tan(1.0471976f * 0.5f) * float(pixels));
    const float rise = 324.0f - tall * 0.5f;  // the third-person camera's height
    const Vec3 out = pf::normalize(Vec3{1.0f, 0, 0.6f});
    const Vec3 eye = target + out * std::sqrt(distance * distance - rise * rise) + Vec3{0, rise, 0};
    pf::setModelAxes(m, -out, {0, 1, 0}, 0.0f);
    const Pixels plain = view(-1, eye, target);
    screen = view(m, eye, target);
    Look l;
    int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (!screens::changed(plain, screen, x, y, x + 1, y + 1)) continue;
        ++l.pixels;
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
        const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
        float hue = 0, sat = 0;
        hueOf(screen[i], screen[i + 1], screen[i + 2], hue, sat);
        if (std::min({screen[i], screen[i + 1], screen[i + 2]}) > 170) ++l.white;
        if (sat < 0.35f || std::max({screen[i], screen[i + 1], screen[i + 2]}) < 50) continue;
        if (hue >= 160 && hue <= 200) {
          ++l.teal;
          l.tealValue += std::max({screen[i], screen[i + 1], screen[i + 2]});
        }
        else if (hue >= 80 && hue < 160) ++l.green;
        else if (hue >= 15 && hue <= 45) ++l.brown;
        else if (hue < 12 || hue > 340) ++l.red;
      }
    l.width = x2 - x1 + 1;
    l.height = y2 - y1 + 1;
    return l;
  }
};

TEST_F(EnemyLooks, TellApartThirtyPixelsTallWithTheLightBehindThem) {
  struct Enemy {
    const char* file;
    float scale;
  };
  const Enemy enemies[] = {{"r_00.mqo", 1}, {"apple.pmd", 20}, {"kabutan.mqo", 1}, {"F_kabutan.mqo", 1}};
  Look looks[4];
  Pixels row(640 * 480 * 4, 0);
  for (int i = 0; i < 4; ++i) {
    Pixels screen;
    looks[i] = look(enemies[i].file, enemies[i].scale, 30, screen);
    SCOPED_TRACE(enemies[i].file);
    EXPECT_NEAR(looks[i].height, 30, 5);
    // A quarter of the screen's width each, side by side, at full size.
    for (int y = 0; y < 480; ++y)
      std::copy_n(screen.begin() + long((size_t(y) * 640 + 240) * 4), 160 * 4,
                  row.begin() + long((size_t(y) * 640 + size_t(i) * 160) * 4));
  }
  screens::savePng(row, "enemies_30px.png");
  for (int i = 0; i < 4; ++i) {
    const Look& l = looks[i];
    std::printf("%-14s %2d x %2d px, %3d covered: red %3d, green %2d, brown %3d, teal %3d (brightness %3d), white %2d\n",
                enemies[i].file, l.width, l.height, l.pixels, l.red, l.green, l.brown, l.teal,
                l.teal ? l.tealValue / l.teal : 0, l.white);
  }
  const Look &chaser = looks[0], &apple = looks[1], &bomber = looks[2], &mineLayer = looks[3];
  // The apple round and wide, with a leaf a player can see and a shine; the
  // chaser a tall bean with no green on it. (The first apple showed 6 green
  // pixels and 1 white one here.)
  EXPECT_GE(float(apple.width) / float(apple.height), 0.85f);
  EXPECT_LE(float(chaser.width) / float(chaser.height), 0.7f);
  EXPECT_GE(apple.green, 15);
  EXPECT_GE(apple.white, 8);
  EXPECT_EQ(chaser.green, 0);
  EXPECT_GT(apple.red, apple.pixels / 3);
  // The mine-layer's shell teal and about as bright as on its how-to page
  // (value 140; the first shell came out at 90 in its own shade), the
  // bomber's brown, and neither the other.
  EXPECT_GT(mineLayer.teal, mineLayer.pixels / 4) << mineLayer.teal << " of " << mineLayer.pixels;
  EXPECT_GE(mineLayer.teal ? mineLayer.tealValue / mineLayer.teal : 0, 120);
  EXPECT_LT(mineLayer.brown, mineLayer.teal / 10);
  EXPECT_GT(bomber.brown, bomber.pixels / 4) << bomber.brown << " of " << bomber.pixels;
  EXPECT_EQ(bomber.teal, 0);
}

}  // namespace
