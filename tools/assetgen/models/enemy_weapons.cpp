// The enemies' weapons: homing missile and its target marker, the lobbed
// cannon ball, the needle mine and its needles, and the shared explosion.
#include <cmath>

#include "mesh/primitives.h"
#include "models/models.h"

namespace assetgen {

// About 80 long, nose to -Z, with four tail fins and a flame at the back.
Mesh buildMissile() {
  Mesh m;
  int body = m.material("missile_body", rgb255(240, 240, 240), 0.1f, 0.4f);
  int nose = m.material("missile_nose", rgb255(230, 40, 40), 0.2f);
  int fin = m.material("missile_fin", rgb255(90, 100, 120));
  int flame = m.material("missile_flame", rgb255(255, 170, 40), 0.9f);
  Frame forward = frameAlong(Vec3{0, 0, 30}, Vec3{0, 0, -1});
  cylinder(m, forward, 7.0f, 52.0f, 10, body);
  cone(m, forward.moved(Vec3{0, 52, 0}), 7.0f, 18.0f, 10, nose);
  cone(m, frameAlong(Vec3{0, 0, 30}, Vec3{0, 0, 1}), 5.0f, 16.0f, 8, flame);
  for (int i = 0; i < 4; ++i) {
    float a = kPi / 4 + kPi / 2 * float(i);
    Frame f = Frame::at(Vec3{std::cos(a) * 10.0f, std::sin(a) * 10.0f, 22}).rotatedZ(a);
    box(m, f, Vec3{12, 1.5f, 16}, fin);
  }
  return m;
}

// Three crossed rings of radius 150 (the strike reach) around a small core.
Mesh buildTargetMarker() {
  Mesh m;
  int red = m.material("target_red", rgb255(255, 40, 40), 0.7f);
  int white = m.material("target_white", rgb255(255, 255, 255), 0.6f);
  torus(m, Frame::at(Vec3{0, 0, 0}), 150.0f, 7.0f, 28, 6, red);
  torus(m, Frame::at(Vec3{0, 0, 0}).rotatedX(kPi / 2), 150.0f, 7.0f, 28, 6, white);
  torus(m, Frame::at(Vec3{0, 0, 0}).rotatedZ(kPi / 2), 150.0f, 7.0f, 28, 6, red);
  sphere(m, Frame::at(Vec3{0, 0, 0}), 18.0f, 6, 10, red);
  return m;
}

// A black ball of radius 30 with a lit fuse trailing behind (the game turns
// +Z along the flight).
Mesh buildCannonBall() {
  Mesh m;
  int iron = m.material("cannon_iron", rgb255(50, 50, 60), 0.0f, 0.7f);
  int brass = m.material("cannon_brass", rgb255(200, 160, 60), 0.0f, 0.5f);
  int fuse = m.material("cannon_fuse", rgb255(200, 180, 140));
  int spark = m.material("cannon_spark", rgb255(255, 220, 80), 1.0f);
  sphere(m, Frame::at(Vec3{0, 0, 0}), 30.0f, 8, 14, iron);
  Vec3 socketDir = pf::normalize(Vec3{0, 0.7f, -0.7f});
  cylinder(m, frameAlong(socketDir * 26.0f, socketDir), 8.0f, 8.0f, 10, brass);
  Vec3 a = socketDir * 33.0f, b = a + Vec3{0, 8, -10}, c = b + Vec3{0, 2, -10};
  rod(m, a, b, 2.0f, 6, fuse);
  rod(m, b, c, 2.0f, 6, fuse);
  sphere(m, Frame::at(c), 6.0f, 4, 8, spark);
  return m;
}

// The mine body: a studded dome of radius 40 with a warning light.
Mesh buildMine() {
  Mesh m;
  int body = m.material("mine_body", rgb255(70, 60, 70), 0.0f, 0.5f);
  int stripe = m.material("mine_stripe", rgb255(250, 200, 30), 0.2f);
  int lamp = m.material("mine_lamp", rgb255(255, 40, 40), 0.9f);
  dome(m, Frame::at(Vec3{0, -6, 0}), 40.0f, 5, 14, body);
  cylinder(m, Frame::at(Vec3{0, -14, 0}), 44.0f, 8.0f, 14, stripe);
  for (int i = 0; i < 6; ++i) {
    float a = 2.0f * kPi * float(i) / 6.0f;
    Vec3 d{std::cos(a) * 0.75f, 0.66f, std::sin(a) * 0.75f};
    cylinder(m, frameAlong(Vec3{0, -6, 0} + d * 36.0f, pf::normalize(d)), 5.0f, 8.0f, 6, stripe);
  }
  sphere(m, Frame::at(Vec3{0, 36, 0}), 7.0f, 5, 8, lamp);
  return m;
}

// Long thin needles around the origin reaching 260: at the game's 1.135 scale
// of a triggered mine they show its 300 reach.
Mesh buildNeedles() {
  Mesh m;
  int steel = m.material("needle_steel", rgb255(220, 225, 235), 0.2f, 0.8f);
  int tip = m.material("needle_tip", rgb255(255, 60, 60), 0.5f);
  for (int i = 0; i < 12; ++i) {
    float yaw = 2.0f * kPi * float(i % 8) / 8.0f + (i >= 8 ? kPi / 4 : 0.0f);
    float pitch = i >= 8 ? degrees(40) : degrees(8);
    Vec3 d{std::cos(pitch) * std::cos(yaw), std::sin(pitch), std::cos(pitch) * std::sin(yaw)};
    cone(m, frameAlong(d * 30.0f, d), 5.0f, 200.0f, 6, steel);
    cone(m, frameAlong(d * 200.0f, d), 2.2f, 60.0f, 6, tip);
  }
  return m;
}

// A star burst of radius 1000 around a bright core; drawn small and growing.
Mesh buildExplosion() {
  Mesh m;
  int core = m.material("blast_core", rgb255(255, 240, 140), 1.0f);
  int flame = m.material("blast_flame", rgb255(255, 140, 30), 0.9f);
  int smoke = m.material("blast_red", rgb255(230, 60, 30), 0.7f);
  sphere(m, Frame::at(Vec3{0, 0, 0}), 520.0f, 10, 16, core);
  const int spikes = 20;
  for (int i = 0; i < spikes; ++i) {
    // Directions spread evenly on the sphere (a golden-angle spiral).
    float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(spikes);
    float r = std::sqrt(1.0f - y * y);
    float a = 2.39996323f * float(i);
    Vec3 d{r * std::cos(a), y, r * std::sin(a)};
    float len = i % 2 ? 1000.0f : 820.0f;
    cone(m, frameAlong(d * 300.0f, d), 210.0f, len - 300.0f, 8, i % 3 ? flame : smoke);
  }
  return m;
}

}  // namespace assetgen
