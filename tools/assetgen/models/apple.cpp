// The gas apple: a skinned .pmd model (drawn at scale 20: 6.5 wide and 7 tall
// here, origin at the bottom, face to -Z) and its three motions.
//
// Bones: "center" at the bottom carries everything; "upper" (a child, at mid
// height) carries the top half by a weight that grows with height, so moving
// it down squashes the apple; "stem" carries the stem and leaf.
#include <algorithm>
#include <cmath>

#include "mesh/pmd_writer.h"
#include "mesh/primitives.h"
#include "models/models.h"

namespace assetgen {
namespace {

enum Bone : uint16_t { kCenter = 0, kUpper = 1, kStem = 2 };

Mesh appleMesh(size_t& stemFirstVertex) {
  Mesh m;
  int skin = m.material("apple_red", rgb255(220, 30, 40), 0.1f, 0.6f);
  int white = m.material("apple_eye", rgb255(255, 255, 255), 0.2f);
  int pupil = m.material("apple_pupil", rgb255(20, 10, 10));
  int brow = m.material("apple_brow", rgb255(60, 10, 10));
  int stem = m.material("apple_stem", rgb255(110, 70, 30));
  int leaf = m.material("apple_leaf", rgb255(70, 180, 60));
  lathe(m, Frame::at(Vec3{0, 0, 0}),
        {{0, 0.45f}, {1.2f, 0.12f}, {2.2f, 0.3f}, {2.9f, 0.95f}, {3.25f, 2.1f}, {3.25f, 3.1f},
         {3.0f, 4.35f}, {2.5f, 5.25f}, {1.6f, 5.85f}, {0.7f, 5.72f}, {0, 5.45f}},
        20, skin);
  for (int s : {-1, 1}) {
    float x = float(s) * 1.0f;
    sphere(m, Frame::at(Vec3{x, 3.55f, -2.75f}).scaled(Vec3{0.62f, 0.75f, 0.45f}), 1.0f, 6, 10, white);
    sphere(m, Frame::at(Vec3{x * 0.9f, 3.4f, -3.15f}), 0.3f, 5, 8, pupil);
    box(m, Frame::at(Vec3{x, 4.45f, -2.7f}).rotatedZ(float(s) * degrees(22)), Vec3{1.0f, 0.18f, 0.3f}, brow);
  }
  stemFirstVertex = m.vertices().size();
  rod(m, Vec3{0, 5.3f, 0}, Vec3{0.3f, 6.9f, 0.1f}, 0.18f, 6, stem);
  extrusion(m, Frame::at(Vec3{0.3f, 6.3f, 0}).rotatedZ(degrees(20)).rotatedX(degrees(80)),
            {{0, 0}, {0.5f, -0.35f}, {1.2f, -0.25f}, {1.7f, 0}, {1.2f, 0.25f}, {0.5f, 0.35f}}, 0.06f, leaf);
  return m;
}

VmdKey key(const char* bone, uint32_t frame, Vec3 t, Quaternion q = {}) { return VmdKey{bone, frame, t, q}; }

Quaternion rotX(float deg) { return axisAngle(Vec3{1, 0, 0}, degrees(deg)); }
Quaternion rotY(float deg) { return axisAngle(Vec3{0, 1, 0}, degrees(deg)); }
Quaternion rotZ(float deg) { return axisAngle(Vec3{0, 0, 1}, degrees(deg)); }

// Idle, 60 frames, loops: a slow sway from side to side, upright on the
// spot, with a little breathing.
std::vector<VmdKey> idleKeys() {
  return {key("center", 0, {}), key("center", 15, {}, rotZ(9)), key("center", 30, {}),
          key("center", 45, {}, rotZ(-9)), key("center", 60, {}),
          key("upper", 0, {}), key("upper", 15, {0, -0.15f, 0}), key("upper", 30, {}),
          key("upper", 45, {0, -0.15f, 0}), key("upper", 60, {}),
          key("stem", 0, {}), key("stem", 20, {}, rotZ(10)), key("stem", 40, {}, rotZ(-10)), key("stem", 60, {})};
}

// Alert, 40 frames, once: a startled jump — crouch, leap up stretched
// tall and leaning back, land squashed — then a shake. Higher than the
// chase's bounce and leaning the other way, so the two never look alike.
std::vector<VmdKey> alertKeys() {
  return {key("upper", 0, {}), key("upper", 6, {0, -1.6f, 0}), key("upper", 10, {0, 1.5f, 0}),
          key("upper", 16, {0, 0.6f, 0}), key("upper", 20, {0, -1.2f, 0}), key("upper", 24, {}),
          key("upper", 40, {}),
          key("center", 0, {}), key("center", 6, {}), key("center", 13, {0, 4.2f, 0}, rotX(14)),
          key("center", 20, {}), key("center", 23, {}, rotY(16)), key("center", 26, {}, rotY(-16)),
          key("center", 29, {}, rotY(16)), key("center", 32, {}, rotY(-16)), key("center", 35, {}, rotY(8)),
          key("center", 38, {}), key("center", 40, {}),
          key("stem", 0, {}), key("stem", 6, {}, rotX(25)), key("stem", 13, {}, rotX(-30)), key("stem", 20, {}, rotX(20)),
          key("stem", 26, {}), key("stem", 40, {})};
}

// Chase, 20 frames, loops: leaning hard forward and bouncing high, squashed
// on landing, so a chasing apple reads at a glance beside a swaying one.
std::vector<VmdKey> chaseKeys() {
  Quaternion lean = rotX(-26);
  return {key("center", 0, {}, lean), key("center", 4, {0, 2.2f, 0}, lean), key("center", 10, {0, 3.4f, 0}, lean),
          key("center", 16, {0, 2.2f, 0}, lean), key("center", 20, {}, lean),
          key("upper", 0, {0, -1.3f, 0}), key("upper", 3, {0, 0.4f, 0}), key("upper", 6, {}), key("upper", 17, {}),
          key("upper", 20, {0, -1.3f, 0}),
          key("stem", 0, {}), key("stem", 10, {}, rotX(15)), key("stem", 20, {})};
}

}  // namespace

std::string buildApplePmd() {
  size_t stemFirst = 0;
  Mesh m = appleMesh(stemFirst);
  std::vector<PmdSkin> skin;
  for (size_t i = 0; i < m.vertices().size(); ++i) {
    if (i >= stemFirst) {
      skin.push_back(PmdSkin{kStem, kStem, 100});
      continue;
    }
    float w = std::clamp(1.0f - m.vertices()[i].y / 5.8f, 0.0f, 1.0f);
    skin.push_back(PmdSkin{kCenter, kUpper, uint8_t(std::lround(w * 100.0f))});
  }
  std::vector<PmdBone> bones = {{"center", -1, Vec3{0, 0, 0}, 1},
                                {"upper", kCenter, Vec3{0, 3.0f, 0}, 1},
                                {"stem", kUpper, Vec3{0, 5.5f, 0}, 0}};
  return writePmd(m, skin, bones, "apple", "Dorvane gas apple");
}

std::string buildAppleMotion(int index) {
  switch (index) {
    case 0: return writeVmd("apple", idleKeys());
    case 1: return writeVmd("apple", alertKeys());
    default: return writeVmd("apple", chaseKeys());
  }
}

}  // namespace assetgen
