// Items: score coins, repair hearts, charge batteries and the two timed
// items. All centred on the origin; the game spins them about Y at scale 0.6.
#include <cmath>

#include "mesh/primitives.h"
#include "models/models.h"

namespace assetgen {
namespace {

// A frame whose local Z is the world Z (faces toward the viewer and away).
Frame facing(Vec3 at) { return Frame::at(at); }

std::vector<Vec2f> star(float outer, float inner, int points) {
  std::vector<Vec2f> p;
  for (int i = 0; i < 2 * points; ++i) {
    float a = kPi / 2 + kPi * float(i) / float(points);
    float r = i % 2 ? inner : outer;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

std::vector<Vec2f> heart(float width) {
  std::vector<Vec2f> p;
  float s = width / 32.0f;
  for (int i = 0; i < 40; ++i) {
    float t = 2.0f * kPi * float(i) / 40.0f;
    float x = 16.0f * std::pow(std::sin(t), 3.0f);
    float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
    p.push_back({x * s, (y + 2.5f) * s});
  }
  return p;
}

std::vector<Vec2f> rect(float w, float h, float cx = 0, float cy = 0) {
  return {{cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}, {cx - w / 2, cy + h / 2}};
}

// Decorations on both faces of a flat item of the given thickness.
void bothFaces(Mesh& m, const std::vector<Vec2f>& shape, float thickness, float depth, int material) {
  for (int s : {-1, 1}) extrusion(m, facing(Vec3{0, 0, float(s) * (thickness * 0.5f)}), shape, depth, material);
}

}  // namespace

// Coins 100 / 120 / 150 across standing on edge, with a star on each face.
Mesh buildScoreCoin(int tier) {
  Mesh m;
  const Colour colours[3] = {rgb255(205, 127, 50), rgb255(205, 210, 220), rgb255(255, 205, 40)};
  const float diameters[3] = {100.0f, 120.0f, 150.0f};
  Colour c = colours[tier];
  int metal = m.material("coin_metal", c, 0.25f, 0.9f);
  int emboss = m.material("coin_emboss", Colour{c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 1}, 0.2f, 0.9f);
  float r = diameters[tier] * 0.5f, thick = r * 0.22f;
  cylinder(m, frameAlong(Vec3{0, 0, -thick / 2}, Vec3{0, 0, 1}), r, thick, 28, metal, true, metal);
  torus(m, Frame::at(Vec3{0, 0, 0}).rotatedX(kPi / 2), r * 0.92f, thick * 0.55f, 28, 6, emboss);
  bothFaces(m, star(r * 0.6f, r * 0.26f, 5), thick, 4.0f, emboss);
  return m;
}

// Red hearts 100 / 150 wide. The large one sits in a white rim and carries
// a white cross, so a player tells it from the small one without a second
// heart to compare it with.
Mesh buildRepair(bool large) {
  Mesh m;
  int red = m.material("heart_red", rgb255(240, 50, 70), 0.3f, 0.5f);
  int white = m.material("heart_cross", rgb255(255, 255, 255), 0.4f);
  float w = large ? 150.0f : 100.0f, depth = w * 0.28f;
  extrusion(m, facing(Vec3{0, 0, 0}), heart(w), depth, red, true);
  if (large) {
    extrusion(m, facing(Vec3{0, 0, 0}), heart(w * 1.18f), depth * 0.55f, white, true);
    bothFaces(m, rect(w * 0.42f, w * 0.13f, 0, w * 0.04f), depth, 4.0f, white);
    bothFaces(m, rect(w * 0.13f, w * 0.42f, 0, w * 0.04f), depth, 4.0f, white);
  }
  return m;
}

namespace {

// One blue cell standing on its base at `x`: body, metal shoulder, terminal.
void cell(Mesh& m, float x, float h, float r, int blue, int metal) {
  cylinder(m, Frame::at(Vec3{x, -h / 2, 0}), r, h * 0.86f, 20, blue);
  cylinder(m, Frame::at(Vec3{x, -h / 2 + h * 0.86f, 0}), r, h * 0.04f, 20, metal);
  cylinder(m, Frame::at(Vec3{x, -h / 2 + h * 0.9f, 0}), r * 0.35f, h * 0.1f, 12, metal);
}

// A lightning bolt `size` tall on both faces of something `thickness` deep.
void bolt(Mesh& m, float size, float thickness, int material) {
  std::vector<Vec2f> shape = {{0.10f, 0.45f}, {-0.22f, -0.02f}, {-0.02f, -0.02f}, {-0.12f, -0.45f},
                              {0.22f, 0.06f}, {0.02f, 0.06f}};
  for (Vec2f& p : shape) { p.x *= size * 0.8f; p.y *= size; p.y -= size * 0.07f; }
  bothFaces(m, shape, thickness, 6.0f, material);
}

}  // namespace

// Bomb charge, blue with a yellow bolt: the small one a single cell 100
// tall, the full one a pack of three cells 150 tall under a white strap —
// one slim, one wide, told apart at a glance.
Mesh buildCharge(bool large) {
  Mesh m;
  int blue = m.material("battery_blue", rgb255(70, 90, 250), 0.3f, 0.5f);
  int metal = m.material("battery_metal", rgb255(210, 214, 224), 0.1f, 0.8f);
  int boltColour = m.material("battery_bolt", rgb255(255, 230, 60), 0.6f);
  if (!large) {
    const float h = 100.0f, r = h * 0.27f;
    cell(m, 0, h, r, blue, metal);
    bolt(m, h * 0.7f, 2.0f * r, boltColour);
    return m;
  }
  const float h = 150.0f, r = 22.0f, gap = 2.0f * r + 2.0f;
  for (int k = -1; k <= 1; ++k) cell(m, float(k) * gap, h, r, blue, metal);
  int strap = m.material("battery_strap", rgb255(250, 250, 250), 0.3f);
  box(m, Frame::at(Vec3{0, -h * 0.06f, 0}), Vec3{2.0f * gap + 2.0f * r + 6.0f, h * 0.34f, 2.0f * r + 6.0f}, strap);
  bolt(m, h * 0.32f, 2.0f * r + 6.0f, boltColour);
  return m;
}

// Rapid fire: two bright shots side by side, pointing up, over a ring.
Mesh buildRapidFire() {
  Mesh m;
  int shot = m.material("rapid_shot", rgb255(255, 200, 40), 0.5f, 0.6f);
  int tail = m.material("rapid_tail", rgb255(255, 110, 30), 0.5f);
  int ring = m.material("rapid_ring", rgb255(255, 255, 255), 0.4f);
  for (int s : {-1, 1}) {
    Frame f = Frame::at(Vec3{float(s) * 22.0f, -55.0f, 0});
    frustum(m, f, 8.0f, 14.0f, 20.0f, 12, tail);
    cylinder(m, f.moved(Vec3{0, 20, 0}), 14.0f, 55.0f, 12, shot);
    cone(m, f.moved(Vec3{0, 75, 0}), 14.0f, 35.0f, 12, shot);
  }
  torus(m, Frame::at(Vec3{0, -10, 0}), 48.0f, 5.0f, 24, 6, ring);
  return m;
}

// The trap: a yellow warning triangle about 120 wide with "!" on both faces.
Mesh buildTrapItem() {
  Mesh m;
  int yellow = m.material("trap_yellow", rgb255(255, 210, 0), 0.3f, 0.4f);
  int black = m.material("trap_black", rgb255(25, 25, 25));
  const float w = 124.0f, h = w * 0.87f, depth = 18.0f;
  extrusion(m, facing(Vec3{0, 0, 0}), {{-w / 2, -h / 3}, {w / 2, -h / 3}, {0, 2 * h / 3}}, depth, yellow);
  bothFaces(m, {{-6, -2}, {6, -2}, {4, 40}, {-4, 40}}, depth, 4.0f, black);
  bothFaces(m, rect(12, 12, 0, -16), depth, 4.0f, black);
  return m;
}

}  // namespace assetgen
