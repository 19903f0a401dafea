// The tank's shot and bomb, and the gas cloud its bomb leaves (18 frames).
#include <cmath>
#include <cstdint>

#include "mesh/primitives.h"
#include "models/models.h"

namespace assetgen {

// About 40 long along +X and 8 thick, glowing: the game turns +X to the flight.
Mesh buildPlayerShot() {
  Mesh m;
  int core = m.material("shot_core", rgb255(255, 250, 150), 0.9f);
  int tail = m.material("shot_tail", rgb255(255, 150, 40), 0.8f);
  Frame alongX = frameAlong(Vec3{-20, 0, 0}, Vec3{1, 0, 0});
  frustum(m, alongX, 2.0f, 4.0f, 12.0f, 8, tail);
  cylinder(m, alongX.moved(Vec3{0, 12, 0}), 4.0f, 18.0f, 8, core);
  cone(m, alongX.moved(Vec3{0, 30, 0}), 4.0f, 10.0f, 8, core);
  return m;
}

// A round blue grenade of radius 28 with a yellow band and a cap.
Mesh buildBombShell() {
  Mesh m;
  int body = m.material("bomb_body", rgb255(80, 90, 240), 0.1f, 0.5f);
  int band = m.material("bomb_band", rgb255(250, 210, 40), 0.2f);
  int cap = m.material("bomb_cap", rgb255(170, 170, 180), 0.0f, 0.6f);
  sphere(m, Frame::at(Vec3{0, 0, 0}), 28.0f, 8, 14, body);
  torus(m, Frame::at(Vec3{0, 0, 0}), 28.0f, 3.0f, 20, 6, band);
  cylinder(m, Frame::at(Vec3{0, 24, 0}), 9.0f, 10.0f, 10, cap);
  box(m, Frame::at(Vec3{0, 32, 8}).rotatedX(degrees(20)), Vec3{5, 4, 20}, cap);
  return m;
}

// Frame 1..18 of the gas cloud: puffs around the origin spreading from a
// radius of about 150 to 700 and thinning out as the frames go on.
Mesh buildGasCloud(int frame) {
  Mesh m;
  float t = float(frame - 1) / 17.0f;
  float spread = 150.0f + 550.0f * t;
  Colour c = rgb255(200, 225, 70, 0.85f - 0.55f * t);
  Colour c2 = rgb255(160, 200, 60, 0.85f - 0.55f * t);
  int gas = m.material("gas", c, 0.35f);
  int gasDark = m.material("gas_dark", c2, 0.3f);
  // Fixed puff directions (a small hash), the same in every frame so the
  // frames play as one growing cloud.
  uint32_t h = 12345u;
  auto next = [&h]() {
    h = h * 1664525u + 1013904223u;
    return float(h >> 8) / float(1u << 24);
  };
  const int puffs = 11;
  for (int i = 0; i < puffs; ++i) {
    float u = next(), v = next(), w = next();
    float yaw = 2.0f * kPi * u, pitch = std::asin(2.0f * v - 1.0f) * 0.6f;
    Vec3 dir{std::cos(pitch) * std::cos(yaw), std::sin(pitch), std::cos(pitch) * std::sin(yaw)};
    float dist = i == 0 ? 0.0f : spread * (0.35f + 0.35f * w);
    float radius = spread * (i == 0 ? 0.55f : 0.38f + 0.12f * w) * (1.0f - 0.35f * t);
    sphere(m, Frame::at(dir * dist).scaled(Vec3{1.0f, 0.8f, 1.0f}), radius, 5, 8, i % 3 ? gas : gasDark);
  }
  return m;
}

}  // namespace assetgen
