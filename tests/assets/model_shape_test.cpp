// Sizes, origins and facings of the models as the game places them: the
// bounding box in the game's world space after loading, the side a model's
// front feature is on, and faces that point outward.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "assets/asset_paths.h"
#include "platform/core/base/services.h"
#include "platform/core/model/model_store.h"
#include "platform/platform.h"

namespace {

using namespace assets_test;
using pf::Vec3;

const pf::ModelData& load(const std::string& file) {
  int m = pf::loadModel(runPath("model/" + file).c_str());
  const pf::ModelInstance* inst = pf::findModelInstance(m);
  if (!inst) throw std::runtime_error("cannot load " + file);
  return *inst->data;
}

void bounds(const pf::ModelData& d, Vec3& lo, Vec3& hi) {
  lo = {1e30f, 1e30f, 1e30f};
  hi = {-1e30f, -1e30f, -1e30f};
  for (const pf::MeshFrame& f : d.frames)
    for (const pf::Triangle& t : f.triangles)
      for (uint32_t v : t.v) {
        Vec3 p = f.positions[v];
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
}

// Expected boxes in local units. `tol` is the allowed error per face of the box.
struct Box {
  const char* file;
  Vec3 lo, hi;
  float tol;
};

const Box kBoxes[] = {
    {"orangebox.mqo", {-412, 0, -412}, {412, 600, 412}, 30},
    // Scale 1.5: 195 wide in the world, track bottoms 1 above the ground.
    {"tankbody.mqo", {-68, -12, -90}, {68, 54, 94}, 6},
    {"tankhead.mqo", {-42, 44, -118}, {42, 130, 48}, 8},  // barrel along -Z
    {"MyBullet.mqo", {-20, -4, -4}, {20, 4, 4}, 3},        // along +X
    {"BombShell.mqo", {-30, -30, -30}, {30, 37, 30}, 6},
    // The hit-tested enemies stand taller than their radius suggests: the
    // tank's level shots fly 94 to 124 above the table (see the line-of-fire test).
    {"g_00.mqo", {-50, 0, -44}, {50, 158, 40}, 8},        // origin at the feet
    {"b_00.mqo", {-50, 0, -44}, {50, 158, 40}, 8},
    {"r_00.mqo", {-50, 0, -44}, {50, 158, 40}, 8},
    {"apple.pmd", {-3.25f, 0.1f, -3.4f}, {3.25f, 7.0f, 3.25f}, 0.4f},
    {"MissileTank.mqo", {-62, 0, -64}, {62, 135, 64}, 6},
    {"MissileTankOpen.mqo", {-62, 0, -64}, {62, 217, 87}, 8},  // the lid stands up at the back
    {"orange.mqo", {-100, -100, -100}, {100, 110, 100}, 4},
    {"kabutan.mqo", {-65, 0, -111}, {65, 145, 73}, 8},    // horn to -Z
    {"F_kabutan.mqo", {-65, 0, -92}, {65, 145, 73}, 8},
    {"Missile.mqo", {-12, -12, -40}, {12, 12, 46}, 4},
    {"target.mqo", {-157, -157, -157}, {157, 157, 157}, 10},
    {"Cannon.mqo", {-30, -30, -50}, {30, 40, 30}, 6},
    {"mine.mqo", {-44, -14, -44}, {44, 43, 44}, 6},
    {"needle.mqo", {-258, 0, -258}, {258, 167, 258}, 10},
    {"Explode.mqo", {-1000, -1000, -1000}, {1000, 1000, 1000}, 180},
    {"score_L.mqo", {-52, -52, -8}, {52, 52, 8}, 4},
    {"score_M.mqo", {-62, -62, -9}, {62, 62, 9}, 4},
    {"score_H.mqo", {-78, -78, -10}, {78, 78, 10}, 4},
    {"item_sHP.mqo", {-50, -45, -14}, {50, 45, 14}, 5},
    {"item_HP.mqo", {-88, -80, -23}, {88, 80, 23}, 6},           // in its white rim
    {"item_sCHARGE.mqo", {-27, -50, -30}, {27, 50, 30}, 5},
    {"item_CHARGE.mqo", {-71, -75, -28}, {71, 75, 28}, 6},       // three cells, side by side
    {"item_scoreUP.mqo", {-53, -55, -53}, {53, 55, 53}, 6},
    {"item_speedUP.mqo", {-62, -36, -11}, {62, 72, 11}, 6},
    {"c_gass01.mqo", {-170, -115, -135}, {138, 126, 151}, 40},
    {"c_gass18.mqo", {-676, -447, -522}, {534, 489, 597}, 120},
};

class ModelShapes : public ::testing::Test {
 protected:
  void TearDown() override { pf::releaseAllModels(); }
};

TEST_F(ModelShapes, BoundingBoxesGiveTheSizesOriginsAndFacings) {
  for (const Box& b : kBoxes) {
    Vec3 lo, hi;
    bounds(load(b.file), lo, hi);
    EXPECT_NEAR(lo.x, b.lo.x, b.tol) << b.file;
    EXPECT_NEAR(lo.y, b.lo.y, b.tol) << b.file;
    EXPECT_NEAR(lo.z, b.lo.z, b.tol) << b.file;
    EXPECT_NEAR(hi.x, b.hi.x, b.tol) << b.file;
    EXPECT_NEAR(hi.y, b.hi.y, b.tol) << b.file;
    EXPECT_NEAR(hi.z, b.hi.z, b.tol) << b.file;
  }
}

TEST_F(ModelShapes, GasCloudsGrowFromAbout150To700) {
  float previous = 0;
  for (int i = 1; i <= 18; ++i) {
    Vec3 lo, hi;
    bounds(load((i < 10 ? "c_gass0" : "c_gass") + std::to_string(i) + ".mqo"), lo, hi);
    float radius = (hi.x - lo.x + hi.z - lo.z) / 4.0f;
    EXPECT_GT(radius, previous) << i;
    previous = radius;
    if (i == 1) {
      EXPECT_NEAR(radius, 150.0f, 40.0f);
    }
    if (i == 18) {
      EXPECT_NEAR(radius, 600.0f, 120.0f);
    }
  }
}

// The centroid of a named material's vertices lies on the model's front side.
// A .pmd keeps no material names: there "#N" names the material by index.
Vec3 materialCentroid(const pf::ModelData& d, const std::string& material) {
  auto matches = [&](int m) {
    if (m < 0) return false;
    if (material[0] == '#') return m == std::stoi(material.substr(1));
    return d.materials[size_t(m)].name == material;
  };
  Vec3 sum;
  int n = 0;
  for (const pf::MeshFrame& f : d.frames)
    for (const pf::Triangle& t : f.triangles)
      if (matches(t.material))
        for (uint32_t v : t.v) { sum += f.positions[v]; ++n; }
  EXPECT_GT(n, 0) << material;
  return n ? sum * (1.0f / float(n)) : sum;
}

TEST_F(ModelShapes, FrontFeaturesFaceTheWayTheGameTurnsThem) {
  struct Front { const char* file; const char* material; Vec3 axis; };
  const Front fronts[] = {
      {"tankhead.mqo", "tank_gun", {0, 0, -1}},        {"tankbody.mqo", "tank_light", {0, 0, -1}},
      {"g_00.mqo", "eye_pupil", {0, 0, -1}},           {"r_00.mqo", "eye_pupil", {0, 0, -1}},
      {"apple.pmd", "#2", {0, 0, -1}},  // the pupils
      {"MissileTank.mqo", "mtank_window", {0, 0, -1}},
      {"MissileTankOpen.mqo", "mtank_window", {0, 0, -1}}, {"kabutan.mqo", "beetle_eye", {0, 0, -1}},
      {"F_kabutan.mqo", "beetle_eye", {0, 0, -1}},     {"Missile.mqo", "missile_nose", {0, 0, -1}},
      {"Cannon.mqo", "cannon_spark", {0, 0, -1}},      // the fuse trails behind the flight (+Z)
      {"MyBullet.mqo", "shot_tail", {-1, 0, 0}},       // the glowing tail is behind the +X flight
  };
  for (const Front& f : fronts) {
    Vec3 c = materialCentroid(load(f.file), f.material);
    EXPECT_GT(pf::dot(c, f.axis), 5.0f * (f.file == std::string("apple.pmd") ? 0.1f : 1.0f)) << f.file;
  }
}

// The game hit-tests these models' frame 0 with the tank's shots, which fly
// level at 94 above the table in the third-person view and at 124 (the tank's
// centre) in the first-person one. Whichever way the enemy has turned, a
// level line at any height of that band must meet the model over a body
// width of at least 60.
TEST_F(ModelShapes, HitTestedEnemiesStandInTheTanksLineOfFire) {
  for (const char* file : {"g_00.mqo", "b_00.mqo", "r_00.mqo", "MissileTank.mqo", "MissileTankOpen.mqo",
                           "kabutan.mqo", "F_kabutan.mqo"}) {
    const int model = pf::loadModel(runPath(std::string("model/") + file).c_str());
    ASSERT_GE(model, 0) << file;
    pf::setupCollision(model, 0, 3, 3, 3);
    for (int degree = 0; degree < 360; degree += 15) {
      const float a = float(degree) * 3.14159265f / 180.0f;
      const Vec3 along{std::cos(a), 0, std::sin(a)}, across{-along.z, 0, along.x};
      for (float y : {90.0f, 94.0f, 110.0f, 124.0f, 128.0f})
        for (float offset : {-30.0f, -15.0f, 0.0f, 15.0f, 30.0f}) {
          const Vec3 mid = Vec3{0, y, 0} + across * offset;
          EXPECT_TRUE(pf::segmentTest(model, 0, mid - along * 400.0f, mid + along * 400.0f).hit)
              << file << " from " << degree << " degrees at height " << y << ", " << offset << " aside";
        }
    }
  }
}

// Twice the signed volume summed over the triangles: positive when the faces
// point outward under the clockwise-front rule of the game's world.
double signedVolume(const pf::ModelData& d) {
  double v = 0;
  for (const pf::MeshFrame& f : d.frames)
    for (const pf::Triangle& t : f.triangles) {
      Vec3 a = f.positions[t.v[0]], b = f.positions[t.v[1]], c = f.positions[t.v[2]];
      v += double(pf::dot(a, pf::cross(b - a, c - a)));
    }
  return v;
}

TEST_F(ModelShapes, EverySolidFacesOutward) {
  for (const std::string& f : modelFiles()) {
    if (f == "table_BIG.mqo") continue;  // the room around the table faces inward; the stage probes cover it
    EXPECT_GT(signedVolume(load(f)), 0.0) << f;
  }
}

TEST_F(ModelShapes, TriangleCountsStayModest) {
  for (const std::string& f : modelFiles()) {
    size_t n = 0;
    for (const pf::MeshFrame& fr : load(f).frames) n += fr.triangles.size();
    size_t limit = f == "table_BIG.mqo" ? 20000 : f == "orange.mqo" ? 800 : 4000;
    EXPECT_LE(n, limit) << f;
    EXPECT_GT(n, 10u) << f;
  }
}

}  // namespace
