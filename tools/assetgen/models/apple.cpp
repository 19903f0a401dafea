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

// A PMD material: no emissive part, so what must read in the shade gets
// its colour from the ambient term.
MaterialDef pmdMaterial(const std::string& name, Colour c, float ambient, float specular = 0.0f) {
  MaterialDef d;
  d.name = name;
  d.colour = c;
  d.ambient = ambient;
  d.specular = specular;
  d.power = 12.0f;
  return d;
}

// Shaped and marked to read as an apple even 30 pixels tall, beside the red
// chaser's tall bean: round and wide, with broad shoulders over a narrower
// base and a deep dimple at the top, a thick stem with a broad leaf, and a
// white shine high on one side.
Mesh appleMesh(size_t& stemFirstVertex) {
  Mesh m;
  // The pupils stay material 2: the tests find the face by it.
  int skin = m.material(pmdMaterial("apple_red", rgb255(215, 24, 36), 0.7f, 0.5f));
  int white = m.material(pmdMaterial("apple_eye", rgb255(255, 255, 255), 0.6f));
  int pupil = m.material(pmdMaterial("apple_pupil", rgb255(20, 10, 10), 0.4f));
  int brow = m.material(pmdMaterial("apple_brow", rgb255(60, 10, 10), 0.4f));
  int stem = m.material(pmdMaterial("apple_stem", rgb255(100, 62, 26), 0.8f));
  int leaf = m.material(pmdMaterial("apple_leaf", rgb255(70, 200, 50), 1.0f));
  int shine = m.material(pmdMaterial("apple_shine", rgb255(255, 250, 245), 1.6f));
  lathe(m, Frame::at(Vec3{0, 0, 0}),
        {{0, 0.5f}, {0.9f, 0.2f}, {1.7f, 0.1f}, {2.4f, 0.42f}, {2.9f, 1.1f}, {3.17f, 1.95f}, {3.25f, 2.85f},
         {3.18f, 3.7f}, {3.0f, 4.5f}, {2.68f, 5.2f}, {2.15f, 5.75f}, {1.5f, 6.02f}, {0.9f, 5.92f}, {0.45f, 5.6f},
         {0, 5.35f}},
        20, skin);
  for (int s : {-1, 1}) {
    float x = float(s) * 1.0f;
    sphere(m, Frame::at(Vec3{x, 3.55f, -2.75f}).scaled(Vec3{0.62f, 0.75f, 0.45f}), 1.0f, 6, 10, white);
    sphere(m, Frame::at(Vec3{x * 0.9f, 3.4f, -3.15f}), 0.3f, 5, 8, pupil);
    box(m, Frame::at(Vec3{x, 4.45f, -2.7f}).rotatedZ(float(s) * degrees(22)), Vec3{1.0f, 0.18f, 0.3f}, brow);
  }
  // The shine: an oval and a dot on the upper left of the face, laid on the
  // skin (its surface leans back there) and standing a little out of it.
  const struct { float angle, y, along, across; } shines[] = {{-2.45f, 4.85f, 0.8f, 0.36f}, {-2.8f, 4.15f, 0.26f, 0.24f}};
  for (const auto& sh : shines) {
    const float r = sh.y < 4.5f ? 3.1f : 2.85f;
    const Vec3 n = pf::normalize(Vec3{std::cos(sh.angle), 0.45f, std::sin(sh.angle)});
    const Vec3 at{r * std::cos(sh.angle), sh.y, r * std::sin(sh.angle)};
    sphere(m, frameAlong(at, n).rotatedY(degrees(40)).scaled(Vec3{sh.along, 0.12f, sh.across}), 1.0f, 4, 10,
           shine);
  }
  stemFirstVertex = m.vertices().size();
  rod(m, Vec3{0, 5.25f, 0}, Vec3{0.12f, 6.2f, 0}, 0.3f, 8, stem);
  rod(m, Vec3{0.12f, 6.2f, 0}, Vec3{0.42f, 6.9f, 0.05f}, 0.26f, 8, stem);
  // A broad leaf from the stem out to the side, its face turned half up
  // and half to the front so that it shows from the tank's height.
  Frame leafFrame = Frame::at(Vec3{0.3f, 6.15f, 0});
  leafFrame.ax = pf::normalize(Vec3{1, 0.25f, -0.15f});  // out to the side, rising a little
  const Vec3 facing{0.1f, 0.5f, -0.85f};                 // the leaf's face: to the front and up
  leafFrame.az = pf::normalize(facing - leafFrame.ax * pf::dot(facing, leafFrame.ax));
  leafFrame.ay = pf::cross(leafFrame.az, leafFrame.ax);
  extrusion(m, leafFrame,
            {{0, 0}, {0.55f, -0.5f}, {1.3f, -0.55f}, {2.0f, -0.3f}, {2.4f, 0}, {2.0f, 0.3f}, {1.3f, 0.55f},
             {0.55f, 0.5f}},
            0.14f, leaf);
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
