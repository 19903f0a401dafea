// The enemies' bodies: chasers, the missile tank, the bouncing orange and the
// two beetles. Every one faces -Z; all but the orange have their origin at the
// bottom centre (the game draws them lowered by their height).
#include <cmath>
#include <vector>

#include "mesh/primitives.h"
#include "models/models.h"

namespace assetgen {
namespace {

Frame ellipsoid(Vec3 centre, Vec3 radii) { return Frame::at(centre).scaled(radii); }

// Lathe profile of a superellipse |r/radius|^p + |(y - mid)/half|^p = 1 from
// angle a0 to a1 (-pi/2 is the bottom pole, pi/2 the top): fuller than an
// ellipse for p > 2, so the body keeps its width high up.
std::vector<Vec2f> superProfile(float mid, float half, float radius, float p, float a0, float a1, int rings) {
  std::vector<Vec2f> prof;
  const float e = 2.0f / p;
  for (int i = 0; i <= rings; ++i) {
    float a = a0 + (a1 - a0) * float(i) / float(rings);
    float c = std::cos(a), s = std::sin(a);
    bool pole = std::fabs(a) > kPi / 2 - 1e-4f;
    float r = pole ? 0.0f : radius * std::pow(std::fabs(c), e);
    prof.push_back({r, mid + half * std::copysign(std::pow(std::fabs(s), e), s)});
  }
  return prof;
}

void eyes(Mesh& m, float x, float y, float z, float r, int white, int pupil) {
  for (int s : {-1, 1}) {
    sphere(m, ellipsoid(Vec3{float(s) * x, y, z}, Vec3{r, r * 1.15f, r * 0.8f}), 1.0f, 6, 10, white);
    sphere(m, Frame::at(Vec3{float(s) * x * 0.92f, y - r * 0.1f, z - r * 0.6f}), r * 0.5f, 5, 8, pupil);
  }
}

}  // namespace

// A little runner shaped like a jelly bean standing up: 80 wide, its body
// reaching 142 and the antenna 158, with big angry eyes high on the -Z side.
// The body is that tall because the game hit-tests this model and the tank's
// shots fly level at 94 (third-person) or 124 (first-person) above the table.
namespace {
constexpr float kChaserMid = 74, kChaserHalf = 68, kChaserRadius = 40, kChaserPower = 3.2f;

// How far the body's surface is from the axis toward x at height y (the
// front surface is at z = -chaserFront(x, y)).
float chaserFront(float x, float y) {
  float t = std::fabs(y - kChaserMid) / kChaserHalf;
  float r = kChaserRadius * std::pow(1.0f - std::pow(t, kChaserPower), 1.0f / kChaserPower);
  return r * std::sqrt(std::fmax(0.0f, 1.0f - (x / r) * (x / r)));
}
}  // namespace

Mesh buildChaser(ChaserColour colour) {
  Mesh m;
  Colour c = colour == ChaserColour::Green  ? rgb255(80, 200, 80)
             : colour == ChaserColour::Blue ? rgb255(60, 120, 235)
                                            : rgb255(235, 55, 55);
  Colour dark{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f};
  Colour pale{c.r + (1 - c.r) * 0.45f, c.g + (1 - c.g) * 0.45f, c.b + (1 - c.b) * 0.45f, 1.0f};
  int body = m.material("chaser_body", c, 0.1f, 0.3f);
  int belly = m.material("chaser_belly", pale, 0.1f, 0.2f);
  int feet = m.material("chaser_feet", dark);
  int white = m.material("eye_white", rgb255(255, 255, 255), 0.2f);
  int pupil = m.material("eye_pupil", rgb255(20, 20, 30));
  int brow = m.material("brow", rgb255(30, 30, 40));
  lathe(m, Frame::at(Vec3{0, 0, 0}),
        superProfile(kChaserMid, kChaserHalf, kChaserRadius, kChaserPower, -kPi / 2, kPi / 2, 14), 18, body);
  // A paler belly patch bulging a little out of the lower front.
  sphere(m, ellipsoid(Vec3{0, 50, -chaserFront(0, 50) + 14.0f}, Vec3{26, 30, 16}), 1.0f, 8, 14, belly);
  for (int s : {-1, 1}) {
    sphere(m, ellipsoid(Vec3{float(s) * 18.0f, 8, -8}, Vec3{13, 8, 18}), 1.0f, 5, 10, feet);
    sphere(m, Frame::at(Vec3{float(s) * 41.0f, 66, 0}).rotatedZ(float(s) * degrees(25)).scaled(Vec3{7, 15, 7}), 1.0f,
           5, 8, feet);  // little arms
    box(m, Frame::at(Vec3{float(s) * 14.0f, 118, -chaserFront(14, 118) + 1.5f}).rotatedZ(float(s) * degrees(20)),
        Vec3{20, 5, 6}, brow);
  }
  eyes(m, 14.0f, 100.0f, -chaserFront(14, 100) + 4.0f, 10.0f, white, pupil);
  // A small grumpy mouth.
  sphere(m, ellipsoid(Vec3{0, 84, -chaserFront(0, 84) + 1.5f}, Vec3{8, 2.5f, 3}), 1.0f, 4, 8, brow);
  rod(m, Vec3{0, 134, 0}, Vec3{0, 150, 5}, 2.0f, 6, feet);
  sphere(m, Frame::at(Vec3{0, 153, 6}), 5.0f, 5, 8, body);
  return m;
}

// A tracked launcher, 120 wide: a low hull, a cab with its window to -Z and
// a tall launcher block reaching 134 (the game hit-tests this model, and the
// tank's level shots fly at 94 to 124). Open: the lid stands up at the back
// and six missile noses show in the bay.
Mesh buildMissileTank(bool open) {
  Mesh m;
  int steel = m.material("mtank_steel", rgb255(96, 110, 132), 0.0f, 0.3f);
  int steelDark = m.material("mtank_steel_dark", rgb255(66, 76, 94));
  int track = m.material("mtank_track", rgb255(46, 46, 50));
  int wheel = m.material("mtank_wheel", rgb255(130, 134, 140));
  int stripe = m.material("mtank_stripe", rgb255(255, 170, 30), 0.2f);
  int window = m.material("mtank_window", rgb255(120, 220, 255), 0.5f);
  int bay = m.material("mtank_bay", rgb255(30, 30, 36));
  int nose = m.material("missile_nose", rgb255(230, 40, 40), 0.2f);
  for (int s : {-1, 1}) {
    box(m, Frame::at(Vec3{float(s) * 48.0f, 13, 0}), Vec3{24, 26, 124}, track);
    for (int i = 0; i < 4; ++i)  // road wheel hubs on the outer side
      cylinder(m, Frame::at(Vec3{float(s) * 60.0f, 12, -45.0f + 30.0f * float(i)}).rotatedZ(float(-s) * kPi / 2), 8.0f,
               1.5f, 10, wheel);
  }
  box(m, Frame::at(Vec3{0, 34, 0}), Vec3{108, 32, 128}, steel);
  for (int s : {-1, 1}) box(m, Frame::at(Vec3{float(s) * 55.0f, 40, 0}), Vec3{3, 8, 128}, stripe);
  // Cab at the front with a window facing -Z.
  box(m, Frame::at(Vec3{0, 72, -44}), Vec3{64, 44, 32}, steel);
  box(m, Frame::at(Vec3{0, 80, -60.5f}), Vec3{50, 14, 2}, window);
  // Launcher block with a stripe round its top, its lid and the bay.
  box(m, Frame::at(Vec3{0, 89, 10}), Vec3{88, 78, 88}, steelDark);
  for (int s : {-1, 1}) box(m, Frame::at(Vec3{float(s) * 44.5f, 114, 10}), Vec3{2, 6, 88}, stripe);
  box(m, Frame::at(Vec3{0, 114, 54.5f}), Vec3{88, 6, 2}, stripe);
  // Three launch ports above the cab and a hatch panel on each side.
  for (int i = -1; i <= 1; ++i)
    cylinder(m, Frame::at(Vec3{24.0f * float(i), 112, -34}).rotatedX(-kPi / 2), 8.0f, 2.0f, 12, steel, true, bay);
  for (int s : {-1, 1}) box(m, Frame::at(Vec3{float(s) * 44.5f, 82, 10}), Vec3{2, 30, 56}, steel);
  if (!open) {
    box(m, Frame::at(Vec3{0, 131, 10}), Vec3{92, 6, 92}, steel);
    box(m, Frame::at(Vec3{0, 134.5f, 10}), Vec3{10, 1, 92}, stripe);
  } else {
    box(m, Frame::at(Vec3{0, 128.5f, 10}), Vec3{80, 1, 80}, bay);
    // Lid hinged at the back edge, swung up past vertical: its front edge
    // (local -Z) turns to point up and a little back.
    Frame lid = Frame::at(Vec3{0, 128, 56}).rotatedX(degrees(105));
    box(m, lid.moved(Vec3{0, 3, -46}), Vec3{92, 6, 92}, steel);
    box(m, lid.moved(Vec3{0, 6.5f, -46}), Vec3{10, 1, 92}, stripe);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) {
        Vec3 base{-24.0f + 24.0f * float(i), 124.0f, -10.0f + 36.0f * float(j)};
        cylinder(m, Frame::at(base), 8.0f, 10.0f, 10, m.material("missile_body", rgb255(240, 240, 240)));
        cone(m, Frame::at(base + Vec3{0, 10, 0}), 8.0f, 16.0f, 10, nose);
      }
  }
  return m;
}

// A sphere of radius 100 centred on the origin, with darker segment lines
// running through the stem so the rolling shows, a stem and a leaf.
Mesh buildOrange() {
  Mesh m;
  int peel = m.material("orange_peel", rgb255(255, 150, 20), 0.1f, 0.3f);
  int line = m.material("orange_line", rgb255(225, 110, 10));
  int stem = m.material("orange_stem", rgb255(110, 80, 40));
  int leaf = m.material("orange_leaf", rgb255(60, 160, 50));
  const int segments = 32;
  size_t first = m.faceCount();
  sphere(m, Frame::at(Vec3{0, 0, 0}), 100.0f, 11, segments, peel);
  // Faces come out band by band, segment by segment: every fourth column is a line.
  for (size_t f = first; f < m.faceCount(); ++f)
    if ((f - first) % size_t(segments) % 4 == 0) m.setFaceMaterial(f, line);
  cylinder(m, Frame::at(Vec3{0, 96, 0}), 7.0f, 14.0f, 6, stem);
  extrusion(m, Frame::at(Vec3{14, 104, 0}).rotatedZ(degrees(-25)).rotatedX(degrees(90)),
            {{0, 0}, {14, -10}, {34, -6}, {46, 0}, {34, 6}, {14, 10}}, 3.0f, leaf);
  return m;
}

// A chunky beetle about 165 long (without the horn), head to -Z: a tall
// domed shell and a raised thorax, because the game hit-tests this model and
// the tank's level shots fly at 94 (third-person) to 124 (first-person) above
// the table. The bomber has a forked horn and a dark brown shell; the mine
// layer is hornless, its shell a bright teal with yellow spots over near-black
// legs, so that it reads teal (as on its how-to page) even with the light
// behind it, where the bomber reads brown.
namespace {
constexpr float kShellBase = 24, kShellZ = 16, kShellRx = 50, kShellRz = 58, kShellPower = 3.0f;

// Height of the shell's surface above (x, z), or the base where it is off the shell.
float shellTop(float x, float z, float height) {
  float d = std::sqrt((x / kShellRx) * (x / kShellRx) + ((z - kShellZ) / kShellRz) * ((z - kShellZ) / kShellRz));
  if (d >= 1.0f) return kShellBase;
  return kShellBase + height * std::pow(1.0f - std::pow(d, kShellPower), 1.0f / kShellPower);
}

// Outward normal of the shell at (x, z): the gradient of its implicit form.
Vec3 shellNormal(float x, float z, float height) {
  float y = shellTop(x, z, height), zz = z - kShellZ;
  float q = (x / kShellRx) * (x / kShellRx) + (zz / kShellRz) * (zz / kShellRz);
  float k = std::pow(q, kShellPower / 2 - 1);
  float t = (y - kShellBase) / height;
  return pf::normalize(Vec3{k * x / (kShellRx * kShellRx), std::pow(t, kShellPower - 1) / height,
                            k * zz / (kShellRz * kShellRz)});
}
}  // namespace

Mesh buildBeetle(bool horned) {
  Mesh m;
  int shell, dark;
  if (horned) {
    shell = m.material("beetle_shell", rgb255(110, 60, 30), 0.05f, 0.8f);
    dark = m.material("beetle_dark", rgb255(48, 36, 30), 0.0f, 0.5f);
  } else {
    // More of the teal is ambient: the shell faces away from the light as
    // the beetle comes at the tank.
    MaterialDef teal;
    teal.name = "beetle_shell";
    teal.colour = rgb255(34, 170, 156);
    teal.ambient = 0.95f;
    teal.emissive = 0.08f;
    teal.specular = 0.5f;
    teal.power = 30.0f;
    shell = m.material(teal);
    dark = m.material("beetle_dark", rgb255(24, 32, 36), 0.0f, 0.5f);
  }
  int eye = m.material("beetle_eye", rgb255(255, 230, 60), 0.7f);
  int spot = horned ? m.material("beetle_spot", rgb255(250, 220, 60), 0.2f)  // (unused)
                    : m.material("beetle_spot", rgb255(255, 225, 60), 0.45f);
  const float shellHeight = 120.0f;
  lathe(m, Frame::at(Vec3{0, 0, kShellZ}).scaled(Vec3{kShellRx, 1, kShellRz}),
        superProfile(kShellBase, shellHeight, 1.0f, kShellPower, 0.0f, kPi / 2, 9), 18, shell, true, dark);
  sphere(m, ellipsoid(Vec3{0, 28, 0}, Vec3{38, 12, 66}), 1.0f, 6, 14, dark);  // belly, holding the legs
  // The seam between the wing cases, following the shell over the top.
  for (int i = 0; i < 8; ++i) {
    float z0 = -30.0f + 12.5f * float(i), z1 = z0 + 12.5f;
    rod(m, Vec3{0, shellTop(0, z0, shellHeight) - 0.6f, z0}, Vec3{0, shellTop(0, z1, shellHeight) - 0.6f, z1}, 1.8f, 6,
        dark);
  }
  // The thorax: a rounded block leaning a little forward, as high as the shell.
  lathe(m, Frame::at(Vec3{0, 92, -42}).rotatedX(degrees(-10)).scaled(Vec3{42, 1, 27}),
        superProfile(0, 42, 1.0f, 2.6f, -kPi / 2, kPi / 2, 12), 16, shell);
  sphere(m, ellipsoid(Vec3{0, 56, -72}, Vec3{24, 21, 18}), 1.0f, 6, 12, dark);  // head
  for (int s : {-1, 1}) sphere(m, Frame::at(Vec3{float(s) * 12.0f, 62, -86}), 5.5f, 4, 8, eye);
  if (horned) {
    rod(m, Vec3{0, 62, -78}, Vec3{0, 98, -100}, 7.5f, 8, dark);
    rod(m, Vec3{0, 98, -100}, Vec3{0, 130, -104}, 6.0f, 8, dark);
    for (int s : {-1, 1})
      cone(m, frameAlong(Vec3{0, 128, -104}, pf::normalize(Vec3{float(s) * 0.6f, 0.7f, -0.4f})), 5.0f, 18, 8, dark);
    cone(m, frameAlong(Vec3{0, 118, -56}, pf::normalize(Vec3{0, 0.5f, -0.87f})), 7.0f, 28.0f, 8, dark);
  } else {
    const Vec2f spots[] = {{-16, -10}, {16, -10}, {-28, 18}, {28, 18}, {-16, 46}, {16, 46}, {-34, 52}, {34, 52}, {0, 66}};
    for (Vec2f p : spots) {
      Vec3 n = shellNormal(p.x, p.y, shellHeight);
      Vec3 at{p.x, shellTop(p.x, p.y, shellHeight), p.y};
      sphere(m, frameAlong(at - n * 1.0f, n).scaled(Vec3{8, 3, 8}), 1.0f, 4, 8, spot);
    }
  }
  // Six legs in two segments each, reaching the ground.
  for (int s : {-1, 1})
    for (int i = 0; i < 3; ++i) {
      float z = -32.0f + 36.0f * float(i);
      Vec3 hip{float(s) * 26.0f, 28, z}, knee{float(s) * 56.0f, 50, z + 8.0f * float(i - 1)},
          foot{float(s) * 60.0f, 1, z + 18.0f * float(i - 1)};
      rod(m, hip, knee, 6.0f, 8, dark);
      sphere(m, Frame::at(knee), 6.0f, 4, 8, dark);
      rod(m, knee, foot, 4.5f, 8, dark);
    }
  return m;
}

}  // namespace assetgen
