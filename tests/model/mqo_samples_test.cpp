// The .mqo reader on real files written by other programs (shared samples).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/model/model_readers.h"

namespace {

const std::string kSamples = DORVANE_SOURCE_DIR "/../shared/samples/mqo/";

struct Sample {
  const char* file;
  std::vector<size_t> positions, triangles;  // per frame
  pf::Vec3 boundsMin, boundsMax;
  size_t materials;
};

const Sample kTable[] = {
    {"simple.mqo", {}, {}, {0, 0, 0}, {0, 0, 0}, 0},
    {"scene.mqo", {}, {}, {0, 0, 0}, {0, 0, 0}, 0},
    {"thumbnail.mqo", {}, {}, {0, 0, 0}, {0, 0, 0}, 0},
    {"single_object_with_bvertex.mqo", {8}, {12}, {-100, -100, -100}, {100, 100, 100}, 0},
    {"single_object_with_edge.mqo", {11}, {12}, {-100, -100, -100}, {100, 100, 100}, 0},
    {"vertexattr.mqo", {8}, {12}, {-100, -100, -100}, {100, 100, 100}, 0},
    {"texture.mqo", {8}, {12}, {-100, -100, -100}, {100, 100, 100}, 1},
    {"single_material_with_materialex2.mqo", {8}, {12}, {-100, -100, -100}, {100, 100, 100}, 1},
    // obj2 is a 20-sided cylinder behind the cube (file z -360..-160).
    {"multiple_objects.mqo", {8, 42}, {12, 80}, {-100, -100, -100}, {100, 100, 360.35382f}, 0},
    // One quad at x = 100; mirrored across X it closes two sides of a box.
    {"mirrored.mqo", {8}, {4}, {-100, -100, -100}, {100, 100, 100}, 0},
    // Mirrored across X and then Y: four quads.
    {"mirrored_multiple_axes.mqo", {16}, {8}, {-100, -228.156586f, -100}, {100, 228.156586f, 100}, 0},
};

class MqoSamples : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kSamples)) GTEST_SKIP() << "no sample folder at " << kSamples;
  }
  pf::ModelData load(const std::string& file) {
    pf::ModelData m;
    std::string error;
    EXPECT_TRUE(pf::readModelFile(kSamples + file, m, error)) << file << ": " << error;
    return m;
  }
};

TEST_F(MqoSamples, LoadWithTheExpectedShape) {
  for (const Sample& s : kTable) {
    SCOPED_TRACE(s.file);
    pf::ModelData m = load(s.file);
    ASSERT_EQ(m.frames.size(), s.positions.size());
    for (size_t f = 0; f < m.frames.size(); ++f) {
      EXPECT_EQ(m.frames[f].positions.size(), s.positions[f]);
      EXPECT_EQ(m.frames[f].triangles.size(), s.triangles[f]);
    }
    EXPECT_EQ(m.materials.size(), s.materials);
    EXPECT_NEAR(m.boundsMin.x, s.boundsMin.x, 1e-3f);
    EXPECT_NEAR(m.boundsMin.y, s.boundsMin.y, 1e-3f);
    EXPECT_NEAR(m.boundsMin.z, s.boundsMin.z, 1e-3f);
    EXPECT_NEAR(m.boundsMax.x, s.boundsMax.x, 1e-3f);
    EXPECT_NEAR(m.boundsMax.y, s.boundsMax.y, 1e-3f);
    EXPECT_NEAR(m.boundsMax.z, s.boundsMax.z, 1e-3f);
  }
}

// Every cube face, read clockwise-front and Z-negated, must face outward:
// the check that winding and handedness survive the reader together.
TEST_F(MqoSamples, CubesFaceOutward) {
  for (const char* file : {"single_object_with_bvertex.mqo", "texture.mqo", "vertexattr.mqo",
                           "single_object_with_edge.mqo", "multiple_objects.mqo"}) {
    SCOPED_TRACE(file);
    pf::ModelData m = load(file);
    ASSERT_FALSE(m.frames.empty());
    const pf::MeshFrame& cube = m.frames[0];
    for (const pf::Triangle& t : cube.triangles) {
      const pf::Vec3 a = cube.positions[t.v[0]], b = cube.positions[t.v[1]], c = cube.positions[t.v[2]];
      const pf::Vec3 n = pf::normalize(pf::cross(b - a, c - a));
      const pf::Vec3 centre = (a + b + c) * (1.0f / 3.0f);
      EXPECT_GT(pf::dot(n, centre), 0.0f);
      for (pf::Vec3 corner : t.normal)
        EXPECT_NEAR(pf::dot(corner, n), 1.0f, 1e-5f);  // 90 degree edges stay flat
    }
  }
}

TEST_F(MqoSamples, MirroredHalvesCloseTheShape) {
  pf::ModelData m = load("mirrored.mqo");
  ASSERT_EQ(m.frames.size(), 1u);
  const pf::MeshFrame& f = m.frames[0];
  // The stored quad faces +X (outward at x = 100); its mirror image faces -X.
  for (const pf::Triangle& t : f.triangles) {
    const pf::Vec3 a = f.positions[t.v[0]], b = f.positions[t.v[1]], c = f.positions[t.v[2]];
    const pf::Vec3 n = pf::normalize(pf::cross(b - a, c - a));
    EXPECT_NEAR(n.x, a.x > 0 ? 1.0f : -1.0f, 1e-5f);
  }
}

TEST_F(MqoSamples, TexturedMaterialAndUvs) {
  pf::ModelData m = load("texture.mqo");
  ASSERT_EQ(m.materials.size(), 1u);
  const pf::Material& mat = m.materials[0];
  EXPECT_EQ(mat.name, "mat1");
  EXPECT_EQ(mat.texture, "texture.png");
  EXPECT_NEAR(mat.diffuse[0], 0.863f, 1e-5f);
  EXPECT_NEAR(mat.diffuse[1], 0.863f * 0.282f, 1e-5f);
  EXPECT_NEAR(mat.diffuse[3], 0.762f, 1e-5f);
  EXPECT_NEAR(mat.ambient[0], 0.625f, 1e-5f);
  EXPECT_NEAR(mat.power, 3.75f, 1e-5f);
  const pf::MeshFrame& f = m.frames[0];
  // First face "4 V(0 2 3 1) UV(0 0 1 0 1 1 0 1)", split (0,1,2) + (0,2,3).
  EXPECT_EQ(f.triangles[0].v[1], 2u);
  EXPECT_EQ(f.triangles[0].uv[1].x, 1.0f);
  EXPECT_EQ(f.triangles[0].uv[1].y, 0.0f);
  EXPECT_EQ(f.triangles[1].uv[2].x, 0.0f);
  EXPECT_EQ(f.triangles[1].uv[2].y, 1.0f);
  for (const pf::Triangle& t : f.triangles) EXPECT_EQ(t.material, 0);
}

}  // namespace
