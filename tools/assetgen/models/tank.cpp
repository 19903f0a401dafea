// The player's toy tank, in two models that share one origin: the hull
// (turned to the driving direction) and the turret (turned to the aim). The
// game draws both at scale 1.5 with the origin 105 below the body centre, so
// the track bottoms sit at y = -12 here, just above the ground. Front is -Z.
#include <cmath>

#include "mesh/primitives.h"
#include "models/models.h"

namespace assetgen {
namespace {

// Local X runs along world Z, local Y is up: profiles drawn as (z, y) and
// extruded across x.
Frame sideProfile(Vec3 origin) {
  Frame f;
  f.origin = origin;
  f.ax = Vec3{0, 0, 1};
  f.ay = Vec3{0, 1, 0};
  f.az = Vec3{-1, 0, 0};
  return f;
}

std::vector<Vec2f> stadium(float length, float radius, int steps) {
  std::vector<Vec2f> p;
  float half = length * 0.5f - radius;
  for (int i = 0; i <= steps; ++i) {
    float a = -kPi / 2 + kPi * float(i) / float(steps);
    p.push_back({half + radius * std::cos(a), radius * std::sin(a)});
  }
  for (int i = 0; i <= steps; ++i) {
    float a = kPi / 2 + kPi * float(i) / float(steps);
    p.push_back({-half + radius * std::cos(a), radius * std::sin(a)});
  }
  return p;
}

const Colour kSand = rgb255(226, 186, 96);
const Colour kSandDark = rgb255(180, 140, 70);

}  // namespace

Mesh buildTankBody() {
  Mesh m;
  int sand = m.material("tank_sand", kSand, 0.0f, 0.2f);
  int sandDark = m.material("tank_sand_dark", kSandDark);
  int track = m.material("tank_track", rgb255(60, 58, 56));
  int wheel = m.material("tank_wheel", rgb255(150, 146, 136));
  int light = m.material("tank_light", rgb255(255, 240, 160), 0.8f);
  int exhaust = m.material("tank_exhaust", rgb255(90, 86, 80));

  // Tracks: rounded belts on both sides, with road wheels on the outside.
  for (int s : {-1, 1}) {
    float x = float(s) * 52.0f;
    extrusion(m, sideProfile(Vec3{x, 3.0f, 0}), stadium(156.0f, 15.0f, 6), 26.0f, track);
    for (int i = 0; i < 4; ++i) {
      float z = -51.0f + 34.0f * float(i);
      Frame w = frameAlong(Vec3{x + float(s) * 12.0f, 3.0f, z}, Vec3{float(s), 0, 0});
      cylinder(m, w, 11.0f, 4.0f, 12, wheel);
    }
  }
  // Lower hull between the tracks, upper hull over them with a sloped front.
  box(m, Frame::at(Vec3{0, 9.0f, 0}), Vec3{78.0f, 18.0f, 150.0f}, sandDark);
  extrusion(m, sideProfile(Vec3{0, 0, 0}), {{-90, 18}, {84, 18}, {80, 44}, {-52, 44}, {-90, 30}}, 132.0f, sand);
  // Fender edges, headlights, exhaust pipes at the back.
  for (int s : {-1, 1}) {
    box(m, Frame::at(Vec3{float(s) * 64.0f, 19.0f, -2.0f}), Vec3{6.0f, 4.0f, 170.0f}, sandDark);
    box(m, Frame::at(Vec3{float(s) * 42.0f, 32.0f, -86.0f}), Vec3{12.0f, 8.0f, 6.0f}, light);
    rod(m, Vec3{float(s) * 30.0f, 36.0f, 80.0f}, Vec3{float(s) * 30.0f, 36.0f, 94.0f}, 5.0f, 10, exhaust);
  }
  // A stowage box on the rear deck.
  box(m, Frame::at(Vec3{0, 49.0f, 62.0f}), Vec3{70.0f, 10.0f, 24.0f}, sandDark);
  return m;
}

Mesh buildTankHead() {
  Mesh m;
  int sand = m.material("tank_sand", kSand, 0.0f, 0.2f);
  int sandDark = m.material("tank_sand_dark", kSandDark);
  int gun = m.material("tank_gun", rgb255(90, 84, 70), 0.0f, 0.3f);
  int star = m.material("tank_star", rgb255(220, 40, 40));
  // The turret: a low rounded frustum centred on the origin.
  lathe(m, Frame::at(Vec3{0, 44.0f, 6.0f}), {{42, 0}, {42, 8}, {36, 24}, {24, 30}, {0, 31}}, 20, sand);
  // Mantlet and barrel along -Z, with a muzzle brake.
  box(m, Frame::at(Vec3{0, 60.0f, -34.0f}), Vec3{30.0f, 18.0f, 12.0f}, sandDark);
  rod(m, Vec3{0, 60.0f, -38.0f}, Vec3{0, 60.0f, -108.0f}, 6.0f, 12, gun);
  rod(m, Vec3{0, 60.0f, -104.0f}, Vec3{0, 60.0f, -118.0f}, 8.5f, 12, gun);
  // Commander's hatch, a red star on each side, an antenna at the back.
  cylinder(m, Frame::at(Vec3{12.0f, 74.0f, 14.0f}), 11.0f, 4.0f, 14, sandDark);
  for (int s : {-1, 1}) {
    Frame side = frameAlong(Vec3{float(s) * 41.0f, 56.0f, 6.0f}, Vec3{float(s), 0, 0});
    std::vector<Vec2f> starPoly;
    for (int i = 0; i < 10; ++i) {
      float a = kPi / 2 + kPi * float(i) / 5.0f;
      float r = i % 2 ? 3.5f : 8.5f;
      starPoly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Frame face;
    face.origin = side.origin;
    face.ax = Vec3{0, 0, float(s)};
    face.ay = Vec3{0, 1, 0};
    face.az = Vec3{float(s), 0, 0};
    if (face.mirrored()) face.ax = -face.ax;
    extrusion(m, face, starPoly, 3.0f, star);
  }
  rod(m, Vec3{-22.0f, 66.0f, 30.0f}, Vec3{-26.0f, 130.0f, 36.0f}, 1.2f, 6, gun);
  return m;
}

}  // namespace assetgen
