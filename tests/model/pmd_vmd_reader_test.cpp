// The .pmd and .vmd readers on files built byte by byte here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/model_fixtures.h"
#include "platform/core/model/model_readers.h"

namespace {

using fixtures::u8;

// Builds the two-bone rig fixture, splits its two triangles over two materials of three indices
// each, and checks the mesh frame, skin, materials, bones and bounds that readPmd returns.
TEST(PmdReader, ReadsMeshMaterialsBonesAndWeights) {
  fixtures::Pmd pmd = fixtures::twoBoneRig();
  pmd.name = "\x83\x65\x83\x58\x83\x67";   // テスト
  pmd.bones[1].name = "\x89\x45\x98\x72";  // 右腕 ("right arm")
  pmd.materials[0].indexCount = 3;
  fixtures::PmdMaterial second;
  second.indexCount = 3;
  second.texture = "ball.spa";  // a sphere map alone is no colour texture
  pmd.materials.push_back(second);
  // Only the byte string is passed to the reader, so every value checked below comes from parsing
  // it.
  const std::string bytes = fixtures::pmdBytes(pmd).data;

  pf::ModelData m;
  std::string error;
  // ASSERT stops the test on failure, so the indexing into frames below never runs on an empty
  // result.
  ASSERT_TRUE(pf::readPmd(u8(bytes), bytes.size(), m, error)) << error;
  ASSERT_EQ(m.frames.size(), 1u);
  const pf::MeshFrame& f = m.frames[0];
  EXPECT_EQ(f.name, "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88");
  ASSERT_EQ(f.positions.size(), 4u);
  EXPECT_EQ(f.positions[2].y, 2.0f);
  ASSERT_EQ(f.triangles.size(), 2u);
  EXPECT_EQ(f.triangles[1].v[1], 2u);
  EXPECT_EQ(f.triangles[0].material, 0);
  // Three indices per material give one triangle each, so triangle 0 takes material 0 and triangle
  // 1 takes material 1.
  EXPECT_EQ(f.triangles[1].material, 1);
  EXPECT_EQ(f.triangles[0].normal[0].z, -1.0f);
  EXPECT_EQ(f.triangles[0].uv[1].x, 1.0f);

  // One skin entry per vertex, matching the four positions.
  ASSERT_EQ(f.skin.size(), 4u);
  EXPECT_EQ(f.skin[1].bone0, 0);
  EXPECT_EQ(f.skin[1].bone1, 1);
  EXPECT_FLOAT_EQ(f.skin[1].weight0, 0.5f);
  EXPECT_FLOAT_EQ(f.skin[3].weight0, 0.0f);
  ASSERT_EQ(f.normals.size(), 4u);

  ASSERT_EQ(m.materials.size(), 2u);
  EXPECT_FLOAT_EQ(m.materials[0].diffuse[0], 0.9f);
  EXPECT_EQ(m.materials[0].texture, "skin.png");
  EXPECT_TRUE(m.materials[1].texture.empty());

  ASSERT_EQ(m.bones.size(), 2u);
  EXPECT_EQ(m.bones[0].name, "root");
  EXPECT_EQ(m.bones[0].parent, -1);
  EXPECT_EQ(m.bones[1].parent, 0);
  // rawName keeps the file's bytes unchanged, while name holds the converted text checked next.
  EXPECT_EQ(m.bones[1].rawName, "\x89\x45\x98\x72");
  EXPECT_EQ(m.bones[1].name, "\xe5\x8f\xb3\xe8\x85\x95");
  EXPECT_EQ(m.bones[1].head.y, 1.0f);
  EXPECT_EQ(m.boundsMin.x, -1.0f);
  EXPECT_EQ(m.boundsMax.y, 2.0f);
}

TEST(PmdReader, OptionalTailMayFollowOrNot) {
  std::string bytes = fixtures::pmdBytes(fixtures::twoBoneRig()).data;
  pf::ModelData m;
  std::string error;
  // Extra bytes after a complete file must not make the read fail.
  bytes += std::string(1, '\0') + std::string(1000, 'x');  // English flag 0, toon names...
  EXPECT_TRUE(pf::readPmd(u8(bytes), bytes.size(), m, error)) << error;
}

TEST(VmdReader, GroupsSortsAndNormalisesKeys) {
  std::vector<fixtures::VmdKey> keys(5);
  // keys[0] and keys[3] share bone and frame 30, so the arm track ends with two keys, at frames 0
  // and 30, and keys[3]'s translation.
  keys[0] = {"arm", 30, {1, 2, 3}, fixtures::aboutZ(1.0f)};
  keys[1] = {"root", 10, {}, {0, 0, 0, 0}};  // all zero: identity
  keys[2] = {"arm", 0, {}, {0, 0, 0, 2}};    // normalised on read
  keys[3] = {"arm", 30, {4, 5, 6}, {}};      // same frame again: the later one wins
  keys[4] = {"\x89\x45\x98\x72\x83\x65\x83\x58\x83\x67\x83\x65\x83\x58\x83",
             7,
             {},
             {}};  // 15 bytes, cut mid-character
  // Both layouts that vmdBytes can write must give the same result.
  for (bool old : {false, true}) {
    const std::string bytes = fixtures::vmdBytes(keys, old).data;
    pf::MotionData motion;
    std::string error;
    ASSERT_TRUE(pf::readVmd(u8(bytes), bytes.size(), motion, error)) << error;
    // lastFrame is the highest frame among all keys: 30.
    EXPECT_EQ(motion.lastFrame, 30u);
    ASSERT_EQ(motion.tracks.size(), 3u);
    const pf::BoneTrack& arm = motion.tracks[0];
    EXPECT_EQ(arm.bone, "arm");
    ASSERT_EQ(arm.keys.size(), 2u);
    EXPECT_EQ(arm.keys[0].frame, 0u);
    // The quaternion (0, 0, 0, 2) scaled to unit length has w 1.
    EXPECT_FLOAT_EQ(arm.keys[0].rotation.w, 1.0f);
    EXPECT_EQ(arm.keys[1].translation.x, 4.0f);
    EXPECT_EQ(arm.keys[1].interpolation[0], 20);
    EXPECT_EQ(arm.keys[1].interpolation[16 * 3 + 12], 107);  // rotation y2, from its own row
    const pf::Quat& q = motion.tracks[1].keys[0].rotation;
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    // The raw name keeps all 15 bytes even though its last character is cut, and the converted
    // name must still be non-empty.
    EXPECT_EQ(motion.tracks[2].rawName.size(), 15u);
    EXPECT_FALSE(motion.tracks[2].bone.empty());
  }
}

TEST(VmdReader, OlderFilesEndAfterAnySection) {
  const fixtures::Bytes full = fixtures::vmdBytes({{"arm", 12, {}, {}}});
  // Each cut ends the file at or a few bytes past the morph count, and every one must still parse
  // with the bone key intact.
  for (size_t cut : {full.offset.at("morphCount"), full.offset.at("morphCount") + 2,
                     full.offset.at("morphCount") + 4, full.offset.at("morphCount") + 12}) {
    const std::string bytes = full.data.substr(0, cut);
    pf::MotionData motion;
    std::string error;
    EXPECT_TRUE(pf::readVmd(u8(bytes), bytes.size(), motion, error)) << cut << ": " << error;
    EXPECT_EQ(motion.lastFrame, 12u);
  }
}

}  // namespace
