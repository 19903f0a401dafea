// The room around the table, painted: cream striped wallpaper over a wood
// wainscot, and on each wall something a player places at a glance — a
// window with curtains, a door, framed pictures and a clock, a bookshelf —
// and a round lamp on the ceiling. Everything above the rim's line of sight
// stays light, so the HUD's dark texts read against the room wherever the
// tank looks.
#include "image/room_pictures.h"

#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

#include "image/canvas.h"
#include "image/encode.h"

namespace assetgen {
namespace {

// A wall is 28000 wide and 12000 high (floor -3000 to ceiling 9000): 25
// units a pixel.
constexpr int kWallW = 1120, kWallH = 480;
constexpr float kUnitsPerPixel = 25.0f;
float rowOf(float worldY) { return (9000.0f - worldY) / kUnitsPerPixel; }

const Rgb kPaper = rgb(238, 231, 214), kStripe = rgb(229, 221, 201), kTrim = rgb(250, 248, 242);
const Rgb kWainscot = rgb(214, 186, 146), kWainscotLine = rgb(190, 160, 120);
const Rgb kFrame = rgb(120, 88, 60);

Canvas wallpaper() {
  Canvas c(kWallW, kWallH, kPaper);
  for (int x = 0; x < kWallW; x += 40) c.rect(float(x), 0, float(x + 18), float(kWallH), kStripe);
  // Small diamonds between the stripes.
  for (int x = 29; x < kWallW; x += 40)
    for (int y = 36; y < kWallH; y += 48)
      c.polygon({{float(x), float(y) - 4}, {float(x) + 3, float(y)}, {float(x), float(y) + 4}, {float(x) - 3, float(y)}},
                kStripe);
  c.rect(0, 0, float(kWallW), 9, kTrim);  // cornice
  c.rect(0, 9, float(kWallW), 11, rgb(214, 206, 190));
  const float rail = rowOf(-400);
  c.rect(0, rail, float(kWallW), float(kWallH), kWainscot);
  for (int x = 20; x < kWallW; x += 70) c.rect(float(x), rail + 10, float(x + 2), float(kWallH) - 14, kWainscotLine);
  c.rect(0, rail - 4, float(kWallW), rail + 4, kTrim);  // dado rail
  c.rect(0, float(kWallH) - 14, float(kWallW), float(kWallH), kTrim);  // skirting
  return c;
}

// A picture in a thin wooden frame with a pale mount.
void framedPicture(Canvas& c, float x0, float y0, float x1, float y1, Rgb sky, Rgb land, Rgb sun) {
  c.rect(x0, y0, x1, y1, kFrame);
  c.rect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, rgb(246, 242, 232));
  float ix0 = x0 + 12, iy0 = y0 + 12, ix1 = x1 - 12, iy1 = y1 - 12;
  c.verticalGradient(ix0, iy0, ix1, iy1, sky, mix(sky, rgb(255, 255, 255), 0.5f));
  float horizon = iy0 + (iy1 - iy0) * 0.62f;
  c.circle(ix0 + (ix1 - ix0) * 0.7f, iy0 + (iy1 - iy0) * 0.3f, (iy1 - iy0) * 0.1f, sun);
  c.polygon({{ix0, horizon}, {ix0 + (ix1 - ix0) * 0.35f, horizon - (iy1 - iy0) * 0.2f},
             {ix0 + (ix1 - ix0) * 0.7f, horizon}, {ix1, horizon - (iy1 - iy0) * 0.1f}, {ix1, iy1}, {ix0, iy1}},
            land);
}

// Curtain folds: soft vertical shading across a panel.
void curtain(Canvas& c, float x0, float y0, float x1, float y1, Rgb cloth) {
  c.rect(x0, y0, x1, y1, cloth);
  const int folds = 5;
  for (int k = 0; k < folds; ++k) {
    float fx = x0 + (x1 - x0) * (float(k) + 0.5f) / float(folds);
    c.rect(fx - 2, y0 + 4, fx + 2, y1, mix(cloth, rgb(120, 120, 110), 0.18f));
    c.rect(fx + 4, y0 + 4, fx + 7, y1, mix(cloth, rgb(255, 255, 255), 0.35f));
  }
  c.rect(x0, y1 - 6, x1, y1, mix(cloth, rgb(120, 120, 110), 0.12f));
}

std::vector<uint8_t> windowWall() {
  Canvas c = wallpaper();
  const float x0 = 360, x1 = 760, top = rowOf(6800), bottom = rowOf(1400);
  // The view out: sky with clouds, a far hill, a tree and a roof.
  c.verticalGradient(x0, top, x1, bottom, rgb(178, 212, 244), rgb(226, 238, 248));
  for (auto [cx, cy, s] : {std::tuple{430.0f, 120.0f, 1.0f}, {620.0f, 150.0f, 1.3f}, {700.0f, 100.0f, 0.8f}}) {
    c.ellipse(cx, cy, 34 * s, 11 * s, rgb(250, 252, 255));
    c.ellipse(cx + 14 * s, cy - 7 * s, 20 * s, 10 * s, rgb(250, 252, 255));
  }
  const float hill = bottom - 60;
  c.polygon({{x0, hill}, {460, hill - 22}, {560, hill - 8}, {680, hill - 30}, {x1, hill - 12}, {x1, bottom}, {x0, bottom}},
            rgb(168, 204, 150));
  c.polygon({{x0, bottom - 22}, {560, bottom - 34}, {x1, bottom - 20}, {x1, bottom}, {x0, bottom}}, rgb(150, 190, 128));
  c.rect(650, hill - 20, 700, bottom - 20, rgb(236, 222, 200));
  c.polygon({{640, hill - 20}, {675, hill - 44}, {710, hill - 20}}, rgb(206, 120, 100));
  c.rect(418, hill - 6, 424, bottom - 22, rgb(150, 112, 80));
  c.circle(421, hill - 22, 22, rgb(128, 178, 110));
  // Frame, glazing bars and sill.
  const float t = 10, mid = (x0 + x1) * 0.5f, midY = (top + bottom) * 0.5f;
  c.rect(x0 - t, top - t, x1 + t, top, kTrim);
  c.rect(x0 - t, bottom, x1 + t, bottom + t, kTrim);
  c.rect(x0 - t, top, x0, bottom, kTrim);
  c.rect(x1, top, x1 + t, bottom, kTrim);
  c.rect(mid - 4, top, mid + 4, bottom, kTrim);
  c.rect(x0, midY - 3, x1, midY + 3, kTrim);
  c.rect(x0 - 30, bottom + t, x1 + 30, bottom + t + 8, rgb(244, 240, 232));
  // A curtain rail and two curtains.
  const Rgb cloth = rgb(214, 226, 200);
  c.rect(x0 - 110, top - 30, x1 + 110, top - 24, rgb(180, 150, 110));
  curtain(c, x0 - 100, top - 26, x0 + 20, bottom + 40, cloth);
  curtain(c, x1 - 20, top - 26, x1 + 100, bottom + 40, cloth);
  return c.pixels();
}

std::vector<uint8_t> doorWall() {
  Canvas c = wallpaper();
  // A white panelled door with its architrave and a brass handle.
  const float x0 = 250, x1 = 410, top = rowOf(5600), bottom = float(kWallH) - 14;
  c.rect(x0 - 14, top - 14, x1 + 14, bottom, kTrim);
  c.rect(x0 - 14, top - 14, x1 + 14, top - 11, rgb(216, 208, 192));
  c.rect(x0, top, x1, bottom, rgb(240, 236, 226));
  for (auto [py0, py1] : {std::pair{top + 16, top + 150}, {top + 170, bottom - 20}})
    for (auto [px0, px1] : {std::pair{x0 + 16, x0 + 72}, {x0 + 88, x1 - 16}}) {
      c.rect(px0, py0, px1, py1, rgb(222, 216, 204));
      c.rect(px0 + 3, py0 + 3, px1 - 3, py1 - 3, rgb(242, 238, 230));
    }
  c.circle(x1 - 18, top + 160, 7, rgb(212, 176, 80));
  c.rect(x1 - 22, top + 150, x1 - 14, top + 174, rgb(200, 164, 70));
  // A light switch and a framed picture beside the door.
  c.roundRect(x1 + 40, rowOf(2600), x1 + 60, rowOf(2150), 3, rgb(250, 250, 246));
  c.rect(x1 + 47, rowOf(2500), x1 + 53, rowOf(2250), rgb(226, 222, 214));
  framedPicture(c, 620, rowOf(6400), 900, rowOf(3200), rgb(190, 214, 236), rgb(172, 200, 150), rgb(255, 226, 160));
  return c.pixels();
}

std::vector<uint8_t> pictureWall() {
  Canvas c = wallpaper();
  framedPicture(c, 180, rowOf(6200), 400, rowOf(3000), rgb(236, 210, 190), rgb(206, 180, 150), rgb(250, 180, 120));
  framedPicture(c, 720, rowOf(6000), 960, rowOf(3400), rgb(196, 222, 230), rgb(164, 196, 196), rgb(255, 240, 200));
  // A wall clock between the pictures.
  const float cx = 560, cy = rowOf(5200), r = 56;
  c.circle(cx, cy, r + 6, kFrame);
  c.circle(cx, cy, r, rgb(250, 248, 240));
  for (int h = 0; h < 12; ++h) {
    float a = float(h) * 3.14159265f / 6.0f;
    c.line(cx + std::sin(a) * r * 0.8f, cy - std::cos(a) * r * 0.8f, cx + std::sin(a) * r * 0.92f,
           cy - std::cos(a) * r * 0.92f, 3, rgb(90, 80, 70));
  }
  c.line(cx, cy, cx + r * 0.35f, cy - r * 0.3f, 5, rgb(60, 50, 45));
  c.line(cx, cy, cx - r * 0.1f, cy - r * 0.72f, 3, rgb(60, 50, 45));
  c.circle(cx, cy, 5, rgb(60, 50, 45));
  return c.pixels();
}

std::vector<uint8_t> shelfWall() {
  Canvas c = wallpaper();
  // A low bookshelf in pale wood, its books in soft colours, a plant on top.
  const float x0 = 300, x1 = 820, top = rowOf(4600), bottom = float(kWallH) - 14;
  const Rgb wood = rgb(226, 198, 156), inside = rgb(204, 176, 136);
  c.rect(x0, top, x1, bottom, wood);
  const int shelves = 3;
  const float h = (bottom - top - 16) / float(shelves);
  const Rgb books[] = {rgb(222, 150, 140), rgb(150, 184, 222), rgb(236, 212, 140), rgb(160, 204, 170),
                       rgb(214, 176, 214), rgb(240, 236, 226), rgb(236, 180, 120)};
  for (int s = 0; s < shelves; ++s) {
    float y0 = top + 8 + h * float(s), y1 = y0 + h - 8;
    c.rect(x0 + 10, y0, x1 - 10, y1, inside);
    float x = x0 + 16;
    int k = s * 3;
    while (x < x1 - 40) {
      float w = 14 + float((k * 7) % 11), tall = (h - 8) * (0.7f + 0.05f * float((k * 5) % 6));
      c.rect(x, y1 - tall, x + w, y1, books[size_t(k) % std::size(books)]);
      c.rect(x, y1 - tall + 8, x + w, y1 - tall + 11, rgb(250, 248, 240), 0.6f);
      x += w + 2;
      ++k;
      if (k % 9 == 0) x += 30;  // a gap now and then
    }
  }
  c.rect(x0 + 380, top - 44, x0 + 420, top, rgb(214, 140, 100));  // flower pot
  for (int k = -2; k <= 2; ++k) c.ellipse(x0 + 400 + float(k) * 12, top - 56 - float(2 - std::abs(k)) * 10, 10, 22, rgb(130, 186, 110));
  // A calendar beside the shelf.
  c.rect(900, rowOf(6300), 1010, rowOf(4300), rgb(252, 252, 248));
  c.rect(900, rowOf(6300), 1010, rowOf(5800), rgb(232, 150, 140));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col)
      c.rect(910 + float(col) * 16, rowOf(5600) + float(row) * 14, 920 + float(col) * 16, rowOf(5600) + float(row) * 14 + 6,
             rgb(200, 196, 190));
  return c.pixels();
}

// The ceiling, 28000 square, seen from below: a round lamp in the middle.
std::vector<uint8_t> ceiling() {
  const int n = 512;
  Canvas c(n, n, rgb(246, 244, 238));
  c.rect(0, 0, float(n), 6, rgb(230, 226, 216));
  c.rect(0, float(n) - 6, float(n), float(n), rgb(230, 226, 216));
  c.rect(0, 0, 6, float(n), rgb(230, 226, 216));
  c.rect(float(n) - 6, 0, float(n), float(n), rgb(230, 226, 216));
  const float m = float(n) * 0.5f;
  c.circle(m, m, 70, rgb(236, 232, 222));  // ceiling rose
  c.circle(m, m, 50, rgb(255, 250, 228));
  c.ring(m, m, 50, 3, rgb(224, 214, 190));
  c.circle(m, m, 30, rgb(255, 254, 244));
  return c.pixels();
}

// The rim's paint over wooden boards, near white so the material's colour
// rules: a board every 300 units (a quarter of the picture, which repeats
// every 1200), grain showing faintly through, and a moulding along the top.
// Across the picture's height: the rim from its top (800) to its foot (-140).
std::vector<uint8_t> rimPaint() {
  const int n = 256;
  Canvas c(n, n, rgb(250, 248, 244));
  for (int k = 0; k < 4; ++k) {
    const float x = float(k * n / 4);
    c.rect(x, 0, x + 2, float(n), rgb(214, 208, 196));  // the joint between two boards
    c.rect(x + 2, 0, x + 3, float(n), rgb(255, 255, 255));
    for (int g = 0; g < 5; ++g) {
      const float gx = x + 9 + float((k * 17 + g * 13) % 56), wave = float((k + g) % 3) * 0.7f + 1.2f;
      for (int y = 0; y < n; ++y)
        c.blend(int(gx + wave * std::sin(float(y) * 0.045f + float(g))), y, rgb(228, 222, 208), 0.45f);
    }
  }
  const float moulding = 0.04f * float(n);
  c.rect(0, 0, float(n), moulding, rgb(236, 230, 218));
  c.rect(0, moulding, float(n), moulding + 2, rgb(206, 198, 184));
  return c.pixels();
}

}  // namespace

void addRoomPictures(AssetSet& set) {
  auto add = [&set](const char* name, const std::vector<uint8_t>& rgb, int w, int h) {
    set.push_back({std::string("model/") + name, encodePng(rgb, w, h)});
  };
  add(kRoomCeilingPicture, ceiling(), 512, 512);
  add(kRoomWindowWallPicture, windowWall(), kWallW, kWallH);
  add(kRoomDoorWallPicture, doorWall(), kWallW, kWallH);
  add(kRoomPictureWallPicture, pictureWall(), kWallW, kWallH);
  add(kRoomShelfWallPicture, shelfWall(), kWallW, kWallH);
  add(kRimPicture, rimPaint(), 256, 256);
}

}  // namespace assetgen
