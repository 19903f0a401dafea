// The enemies' bodies: chasers, the missile tank, the bouncing orange and the
// two beetles. Every one faces -Z; all but the orange have their origin at the
// bottom centre (the game draws them lowered by their height).
#include <cmath>

#include "mesh/primitives.h"
#include "models/models.h"

namespace assetgen {
namespace {

Frame ellipsoid(Vec3 centre, Vec3 radii) { return Frame::at(centre).scaled(radii); }

void eyes(Mesh& m, float x, float y, float z, float r, int white, int pupil) {
  for (int s : {-1, 1}) {
    sphere(m, ellipsoid(Vec3{float(s) * x, y, z}, Vec3{r, r * 1.15f, r * 0.8f}), 1.0f, 6, 10, white);
    sphere(m, Frame::at(Vec3{float(s) * x * 0.92f, y - r * 0.1f, z - r * 0.6f}), r * 0.5f, 5, 8, pupil);
  }
}

}  // namespace

// A round little runner, 76 wide and about 95 tall, with big angry eyes.
Mesh buildChaser(ChaserColour colour) {
  Mesh m;
  Colour c = colour == ChaserColour::Green  ? rgb255(80, 200, 80)
             : colour == ChaserColour::Blue ? rgb255(60, 120, 235)
                                            : rgb255(235, 55, 55);
  Colour dark{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f};
  int body = m.material("chaser_body", c, 0.1f, 0.3f);
  int feet = m.material("chaser_feet", dark);
  int white = m.material("eye_white", rgb255(255, 255, 255), 0.2f);
  int pupil = m.material("eye_pupil", rgb255(20, 20, 30));
  int brow = m.material("brow", rgb255(30, 30, 40));
  sphere(m, ellipsoid(Vec3{0, 46, 0}, Vec3{38, 38, 35}), 1.0f, 10, 16, body);
  for (int s : {-1, 1}) {
    sphere(m, ellipsoid(Vec3{float(s) * 17.0f, 8, -4}, Vec3{12, 8, 15}), 1.0f, 5, 10, feet);
    sphere(m, ellipsoid(Vec3{float(s) * 38.0f, 40, 0}, Vec3{7, 12, 7}), 1.0f, 5, 8, feet);  // little arms
    box(m, Frame::at(Vec3{float(s) * 13.0f, 69, -30}).rotatedZ(float(s) * degrees(20)), Vec3{18, 4, 6}, brow);
  }
  eyes(m, 13.0f, 56.0f, -29.0f, 9.0f, white, pupil);
  rod(m, Vec3{0, 82, 0}, Vec3{0, 92, 4}, 2.0f, 6, feet);
  sphere(m, Frame::at(Vec3{0, 94, 5}), 5.0f, 5, 8, body);
  return m;
}

// A tracked launcher, 120 wide and 96 high. Open: the lid stands up at the
// back and six missile noses show in the bay.
Mesh buildMissileTank(bool open) {
  Mesh m;
  int steel = m.material("mtank_steel", rgb255(96, 110, 132), 0.0f, 0.3f);
  int steelDark = m.material("mtank_steel_dark", rgb255(66, 76, 94));
  int track = m.material("mtank_track", rgb255(46, 46, 50));
  int stripe = m.material("mtank_stripe", rgb255(255, 170, 30), 0.2f);
  int window = m.material("mtank_window", rgb255(120, 220, 255), 0.5f);
  int bay = m.material("mtank_bay", rgb255(30, 30, 36));
  int nose = m.material("missile_nose", rgb255(230, 40, 40), 0.2f);
  for (int s : {-1, 1}) box(m, Frame::at(Vec3{float(s) * 48.0f, 13, 0}), Vec3{24, 26, 124}, track);
  box(m, Frame::at(Vec3{0, 34, 0}), Vec3{108, 32, 128}, steel);
  for (int s : {-1, 1}) box(m, Frame::at(Vec3{float(s) * 55.0f, 40, 0}), Vec3{3, 8, 128}, stripe);
  // Cab at the front with a window facing -Z.
  box(m, Frame::at(Vec3{0, 60, -44}), Vec3{60, 20, 30}, steel);
  box(m, Frame::at(Vec3{0, 62, -59.5f}), Vec3{48, 10, 2}, window);
  // Launcher box, its lid and the bay.
  box(m, Frame::at(Vec3{0, 70, 12}), Vec3{84, 40, 80}, steelDark);
  if (!open) {
    box(m, Frame::at(Vec3{0, 93, 12}), Vec3{88, 6, 84}, steel);
    box(m, Frame::at(Vec3{0, 96.5f, 12}), Vec3{10, 1, 84}, stripe);
  } else {
    box(m, Frame::at(Vec3{0, 90.5f, 12}), Vec3{76, 1, 72}, bay);
    // Lid hinged at the back edge, swung up past vertical.
    Frame lid = Frame::at(Vec3{0, 90, 54}).rotatedX(degrees(-105));
    box(m, lid.moved(Vec3{0, 3, -42}), Vec3{88, 6, 84}, steel);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) {
        Vec3 base{-24.0f + 24.0f * float(i), 86.0f, -6.0f + 36.0f * float(j)};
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

// A beetle about 120 long, head to -Z. The bomber has a forked horn and a
// dark brown shell; the mine layer is hornless, teal with yellow spots.
Mesh buildBeetle(bool horned) {
  Mesh m;
  Colour shellColour = horned ? rgb255(110, 60, 30) : rgb255(30, 140, 130);
  int shell = m.material("beetle_shell", shellColour, 0.05f, 0.8f);
  int dark = m.material("beetle_dark", rgb255(30, 24, 20), 0.0f, 0.4f);
  int eye = m.material("beetle_eye", rgb255(255, 230, 60), 0.7f);
  int spot = m.material("beetle_spot", rgb255(250, 220, 60), 0.2f);
  float shellHeight = horned ? 44.0f : 40.0f;
  dome(m, Frame::at(Vec3{0, 20, 14}).scaled(Vec3{44, shellHeight, 48}), 1.0f, 6, 16, shell, dark);
  box(m, Frame::at(Vec3{0, 20 + shellHeight - 1.0f, 14}).rotatedX(0.0f), Vec3{3, 3, 40}, dark);
  sphere(m, ellipsoid(Vec3{0, 30, -36}, Vec3{30, 20, 17}), 1.0f, 6, 12, shell);  // thorax
  sphere(m, ellipsoid(Vec3{0, 25, -54}, Vec3{15, 13, 13}), 1.0f, 6, 10, dark);   // head
  for (int s : {-1, 1}) sphere(m, Frame::at(Vec3{float(s) * 9.0f, 30, -63}), 4.0f, 4, 8, eye);
  if (horned) {
    rod(m, Vec3{0, 28, -62}, Vec3{0, 50, -84}, 6.0f, 8, dark);
    rod(m, Vec3{0, 50, -84}, Vec3{0, 70, -88}, 4.5f, 8, dark);
    for (int s : {-1, 1}) cone(m, frameAlong(Vec3{0, 68, -88}, pf::normalize(Vec3{float(s) * 0.6f, 0.7f, -0.4f})), 4, 12, 8, dark);
    cone(m, frameAlong(Vec3{0, 44, -40}, pf::normalize(Vec3{0, 0.5f, -0.87f})), 6.0f, 20.0f, 8, dark);
  } else {
    for (int i = 0; i < 6; ++i) {
      float x = (i % 2 ? 1.0f : -1.0f) * (12.0f + 8.0f * float(i / 2));
      float z = -10.0f + 22.0f * float(i / 2);
      float y = 20.0f + shellHeight * std::sqrt(std::fmax(0.0f, 1.0f - (x / 44) * (x / 44) - ((z - 14) / 48) * ((z - 14) / 48)));
      sphere(m, ellipsoid(Vec3{x, y - 1.0f, z}, Vec3{7, 3, 7}), 1.0f, 4, 8, spot);
    }
  }
  // Six legs in two segments each, reaching the ground.
  for (int s : {-1, 1})
    for (int i = 0; i < 3; ++i) {
      float z = -30.0f + 30.0f * float(i);
      Vec3 hip{float(s) * 26.0f, 18, z}, knee{float(s) * 52.0f, 22, z + 4.0f * float(i - 1)},
          foot{float(s) * 58.0f, 1, z + 10.0f * float(i - 1)};
      rod(m, hip, knee, 3.5f, 6, dark);
      rod(m, knee, foot, 3.0f, 6, dark);
    }
  return m;
}

}  // namespace assetgen
