// Malformed files must fail cleanly: no crash, no hang, no huge allocation,
// and a load through the game library gives -1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "model/model_fixtures.h"
#include "platform/core/base/services.h"
#include "platform/core/model/model_readers.h"
#include "platform/platform.h"

namespace {

using fixtures::u8;

// Each wrapper hands the bytes and their length to one reader with a fresh output and error
// string, and keeps only success; the error text is dropped.
bool mqoLoads(const std::string& s) {
  pf::ModelData m;
  std::string e;
  return pf::readMqo(u8(s), s.size(), m, e);
}
bool pmdLoads(const std::string& s) {
  pf::ModelData m;
  std::string e;
  return pf::readPmd(u8(s), s.size(), m, e);
}
bool vmdLoads(const std::string& s) {
  pf::MotionData m;
  std::string e;
  return pf::readVmd(u8(s), s.size(), m, e);
}

// A valid document with one material, a text-vertex object and a binary-vertex object whose block
// holds 3 vectors in 36 bytes, 12 each; the cases below each break one spot of it.
const std::string kMqo =
    "Metasequoia Document\r\nFormat Text Ver 1.0\r\n"
    "Material 1 {\r\n\t\"m\" col(1 1 1 1)\r\n}\r\n"
    "Object \"a\" {\r\n\tvertex 3 {\r\n\t\t0 0 0\r\n\t\t1 0 0\r\n\t\t0 1 0\r\n\t}\r\n"
    "\tface 1 {\r\n\t\t3 V(0 1 2) M(0)\r\n\t}\r\n}\r\n"
    "Object \"b\" {\r\n\tBVertex 3 {\r\n\t\tVector 3 [36]\r\n" +
    std::string(36, '\0') +
    "\r\n\t}\r\n"
    "\tface 1 {\r\n\t\t3 V(0 1 2)\r\n\t}\r\n}\r\nEof\r\n";

// Only the first match is replaced; a pattern that is not found fails the test, so a mistyped case
// cannot pass by staying valid.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// Copies the first width bytes of value in host byte order; on a little-endian host width 1 writes
// the low byte and width 2 the low half, so 'X' lands as one byte.
std::string patched(std::string s, size_t offset, uint32_t value, size_t width = 4) {
  std::memcpy(&s[offset], &value, width);
  return s;
}

std::string patchedFloat(std::string s, size_t offset, float value) {
  std::memcpy(&s[offset], &value, 4);
  return s;
}

TEST(BrokenInput, MqoCases) {
  ASSERT_TRUE(mqoLoads(kMqo));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 36 zero bytes with a quiet NaN in the second float, the same size as the binary block it
  // replaces.
  std::string nanBytes(36, '\0');
  std::memcpy(&nanBytes[4], &nan, 4);
  // The cases cover truncation, counts that disagree with the data, counts too large to allocate,
  // non-finite numbers, out-of-range indices, broken syntax and header forms the reader refuses.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"cut inside vertex", kMqo.substr(0, kMqo.find("\t\t1 0 0"))},
      {"cut inside face", kMqo.substr(0, kMqo.find("\t\t3 V(0 1 2) M(0)"))},
      {"cut inside binary", kMqo.substr(0, kMqo.find("Vector") + 30)},
      {"cut inside Material", kMqo.substr(0, kMqo.find("\"m\""))},
      {"vertex count", replaced(kMqo, "vertex 3", "vertex 4")},
      {"face count", replaced(kMqo, "face 1", "face 2")},
      {"material count", replaced(kMqo, "Material 1", "Material 3")},
      {"binary size", replaced(kMqo, "[36]", "[35]")},
      {"binary count", replaced(kMqo, "Vector 3", "Vector 2")},
      {"huge vertex count", replaced(kMqo, "vertex 3", "vertex 4000000000")},
      {"huge binary", replaced(replaced(kMqo, "BVertex 3", "BVertex 300000000"), "Vector 3 [36]",
                               "Vector 300000000 [3600000000]")},
      {"huge face count", replaced(kMqo, "face 1", "face 99999999999999999999")},
      {"huge corner count", replaced(kMqo, "3 V(0 1 2) M(0)", "4000000000 V(0 1 2)")},
      {"NaN vertex", replaced(kMqo, "1 0 0", "nan 0 0")},
      {"infinite vertex", replaced(kMqo, "1 0 0", "inf 0 0")},
      {"overflowing vertex", replaced(kMqo, "1 0 0", "1e40 0 0")},
      {"NaN in binary", replaced(kMqo, std::string(36, '\0'), nanBytes)},
      {"NaN colour", replaced(kMqo, "col(1 1 1 1)", "col(nan 1 1 1)")},
      {"missing vertex", replaced(kMqo, "3 V(0 1 2) M(0)", "3 V(0 1 9) M(0)")},
      {"negative vertex", replaced(kMqo, "3 V(0 1 2) M(0)", "3 V(0 -1 2) M(0)")},
      {"text in vertex", replaced(kMqo, "1 0 0", "1 zero 0")},
      {"unclosed quote", replaced(kMqo, "Object \"a\" {", "Object \"a {")},
      {"unclosed parenthesis", replaced(kMqo, "V(0 1 2) M(0)", "V(0 1 2 M(0)")},
      {"stray brace", replaced(kMqo, "Eof", "}")},
      {"compressed", replaced(kMqo, "Format Text", "Format Compress")},
      {"version 2", replaced(kMqo, "Ver 1.0", "Ver 2.0")},
      {"no header", kMqo.substr(10)},
      {"empty", ""},
  };
  // Every case must be rejected; the description names the failing one.
  for (const auto& c : cases) EXPECT_FALSE(mqoLoads(c.text)) << c.what;
}

TEST(BrokenInput, PmdCases) {
  const fixtures::Bytes good = fixtures::pmdBytes(fixtures::twoBoneRig());
  ASSERT_TRUE(pmdLoads(good.data));
  // Every proper prefix, from zero bytes up to one byte short, must fail, so each read has to stop
  // at the end of the data.
  for (size_t n = 0; n < good.data.size(); ++n)
    EXPECT_FALSE(pmdLoads(good.data.substr(0, n))) << "cut at " << n;
  // offset maps field names to byte positions in the generated file, and at() throws on an unknown
  // name, so each patch follows the fixture's layout.
  const auto& at = good.offset;
  // bones + 20 and bones + 39 + 20 patch the same 2-byte field in the first and the second bone,
  // which lie 39 bytes apart.
  const size_t bones = at.at("bones");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"magic", patched(good.data, 0, 'X', 1)},
      {"huge vertex count", patched(good.data, at.at("vertexCount"), 0xFFFFFFFFu)},
      {"vertex count", patched(good.data, at.at("vertexCount"), 5)},
      {"huge index count", patched(good.data, at.at("indexCount"), 0x7FFFFFFEu)},
      {"index count not in threes", patched(good.data, at.at("indexCount"), 5)},
      {"missing vertex", patched(good.data, at.at("indices") + 2, 99, 2)},
      {"huge material count", patched(good.data, at.at("materialCount"), 0x10000000u)},
      {"material counts", patched(good.data, at.at("materials") + 46, 3)},
      {"huge bone count", patched(good.data, at.at("boneCount"), 0xFFFF, 2)},
      {"bone parent", patched(good.data, bones + 39 + 20, 7, 2)},
      {"bone cycle", patched(good.data, bones + 20, 1, 2)},
      {"vertex bone", patched(good.data, at.at("vertices") + 32, 9, 2)},
      {"NaN position", patchedFloat(good.data, at.at("vertices") + 4, std::nanf(""))},
      {"infinite uv", patchedFloat(good.data, at.at("vertices") + 24, INFINITY)},
      {"NaN bone head", patchedFloat(good.data, bones + 27, std::nanf(""))},
      {"NaN colour", patchedFloat(good.data, at.at("materials"), std::nanf(""))},
      {"huge IK count", patched(good.data, at.at("ikCount"), 0xFFFF, 2)},
      {"huge morph count", patched(good.data, at.at("morphCount"), 0xFFFF, 2)},
      {"huge display count", patched(good.data, at.at("boneDisplayCount"), 0xFFFFFFF0u)},
  };
  // Each patched copy must be refused; only one field differs from the valid file.
  for (const auto& c : cases) EXPECT_FALSE(pmdLoads(c.bytes)) << c.what;
}

TEST(BrokenInput, VmdCases) {
  const fixtures::Bytes good = fixtures::vmdBytes({{"arm", 3, {}, {}}, {"root", 9, {}, {}}});
  ASSERT_TRUE(vmdLoads(good.data));
  // Only prefixes that end before the morph count are cut; a file ending exactly there is not
  // tested.
  for (size_t n = 0; n < good.offset.at("morphCount"); ++n)
    EXPECT_FALSE(vmdLoads(good.data.substr(0, n))) << "cut at " << n;
  // The camera and visibility counts are patched at 4 and 16 bytes past the morph count.
  const size_t keys = good.offset.at("boneKeys"), counts = good.offset.at("morphCount");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"signature", patched(good.data, 0, 'X', 1)},
      {"huge key count", patched(good.data, good.offset.at("boneKeyCount"), 0xFFFFFFFFu)},
      {"key count", patched(good.data, good.offset.at("boneKeyCount"), 3)},
      {"huge morph count", patched(good.data, counts, 0x7FFFFFFFu)},
      {"huge camera count", patched(good.data, counts + 4, 1000)},
      {"huge visibility count", patched(good.data, counts + 16, 5)},
      {"NaN translation", patchedFloat(good.data, keys + 19, std::nanf(""))},
      {"infinite rotation", patchedFloat(good.data, keys + 111 + 31, -INFINITY)},
  };
  for (const auto& c : cases) EXPECT_FALSE(vmdLoads(c.bytes)) << c.what;
}

// Random and mutated bytes reach deep into the readers; none may crash.
TEST(BrokenInput, RandomAndMutatedBytes) {
  // A fixed seed feeds the same bytes on every run, so any crash reproduces.
  std::mt19937 rng(12345);
  const std::string seeds[] = {kMqo, fixtures::pmdBytes(fixtures::twoBoneRig()).data,
                               fixtures::vmdBytes({{"arm", 3, {}, {}}, {"root", 9, {}, {}}}).data};
  const std::function<bool(const std::string&)> readers[] = {mqoLoads, pmdLoads, vmdLoads};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < 300; ++i) {
      // Between 0 and 1999 random bytes.
      std::string noise(rng() % 2000, '\0');
      for (char& c : noise) c = char(rng());
      // The results are ignored; returning at all is what is tested.
      readers[r](noise);
      // Noise behind the seed's first 40 bytes lets parsing get past the opening bytes before it
      // meets garbage.
      readers[r](seeds[r].substr(0, std::min<size_t>(seeds[r].size(), 40)) + noise);
      std::string mutated = seeds[r];
      // Between 1 and 8 random positions are overwritten; the seeds are never empty, so the modulo
      // is safe.
      for (int k = 0, n = 1 + int(rng() % 8); k < n; ++k) mutated[rng() % mutated.size()] = char(rng());
      readers[r](mutated);
    }
  }
}

TEST(BrokenInput, LoadingThroughTheLibraryGivesMinusOne) {
  pf::releaseAllModels();
  const std::string good = fixtures::writeFile("ok/rig.pmd", fixtures::pmdBytes(fixtures::twoBoneRig()).data);
  // The motion beside the good rig is cut short, so the model loads but attaching motion 0 fails.
  fixtures::writeFile("ok/rig000.vmd", "Vocaloid Motion Data 0002");  // truncated
  EXPECT_EQ(pf::loadModel(fixtures::writeFile("bad/cut.mqo", kMqo.substr(0, 120)).c_str()), -1);
  EXPECT_EQ(pf::loadModel(fixtures::writeFile("bad/cut.pmd", "Pmd").c_str()), -1);
  // Valid MQO text stored under a .obj name still gives -1.
  EXPECT_EQ(pf::loadModel(fixtures::writeFile("bad/model.obj", kMqo).c_str()), -1);
  EXPECT_EQ(pf::loadModel((fixtures::scratchDir() + "bad/missing.mqo").c_str()), -1);
  // A directory path must fail like a missing file.
  EXPECT_EQ(pf::loadModel(fixtures::scratchDir().c_str()), -1);  // a folder
  EXPECT_EQ(pf::loadModel(nullptr), -1);
  const int rig = pf::loadModel(good.c_str());
  ASSERT_GE(rig, 0);
  EXPECT_EQ(pf::attachAnimation(rig, 0), -1);
  pf::releaseAllModels();
}

// Runs the tool named by DORVANE_INSPECT through the shell with all output discarded, and returns
// its exit code, or -1 when it did not exit normally, as when killed by a signal.
int runInspect(const std::string& args) {
  const std::string command = std::string(DORVANE_INSPECT) + " " + args + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BrokenInput, InspectToolReportsFailureByExitStatus) {
  const std::string mqo = fixtures::writeFile("inspect/a.mqo", kMqo);
  const std::string pmd =
      fixtures::writeFile("inspect/rig.pmd", fixtures::pmdBytes(fixtures::twoBoneRig()).data);
  const std::string vmd =
      fixtures::writeFile("inspect/rig000.vmd", fixtures::vmdBytes({{"arm", 3, {}, {}}}).data);
  const std::string broken = fixtures::writeFile("inspect/broken.pmd", "Pmd");
  EXPECT_EQ(runInspect(mqo + " " + pmd + " " + vmd), 0);
  // One broken file among good ones makes the exit status 1.
  EXPECT_EQ(runInspect(mqo + " " + broken + " " + vmd), 1);
  // An unsupported, nonexistent file also exits with 1.
  EXPECT_EQ(runInspect(fixtures::scratchDir() + "inspect/none.png"), 1);
}

}  // namespace
