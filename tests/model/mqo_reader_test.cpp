// The .mqo reader on small documents written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/model_fixtures.h"
#include "platform/core/model/model_readers.h"

namespace {

using fixtures::u8;
using pf::ModelData;
using pf::Vec3;

// Covers a scene block and a material list, a visible quad with UVs, and a hidden helper object.
// It also has a fan object whose faces are a pentagon, a two-vertex line, a face with a repeated
// index, and a face using material 7, which is past the two materials defined. "red" sets col, dif
// and the other terms; "plain" sets only col.
constexpr const char* kDocument =
    "Metasequoia Document\r\n"
    "Format Text Ver 1.1\r\n"
    "\r\n"
    "Scene {\r\n"
    "\tpos 0 0 1500\r\n"
    "\tdirlights 1 {\r\n"
    "\t\tlight {\r\n"
    "\t\t\tdir 0.408 0.408 0.816\r\n"
    "\t\t}\r\n"
    "\t}\r\n"
    "}\r\n"
    "Material 2 {\r\n"
    "\t\"red\" shader(3) col(1.000 0.000 0.000 0.500) dif(0.800) amb(0.500) emi(0.250) spc(0.100) "
    "power(7.5) tex(\"tex\\wood.png\") proj_pos(0 0 0)\r\n"
    "\t\"plain\" col(0 0 1 1)\r\n"
    "}\r\n"
    "Object \"floor\" {\r\n"
    "\tdepth 0\r\n"
    "\tvisible 15\r\n"
    "\tshading 0\r\n"
    "\tvertex 4 {\r\n"
    "\t\t-50 0 -50\r\n"
    "\t\t50 0 -50\r\n"
    "\t\t50 0 50\r\n"
    "\t\t-50 0 50\r\n"
    "\t}\r\n"
    "\tface 1 {\r\n"
    "\t\t4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\r\n"
    "\t}\r\n"
    "}\r\n"
    "Object \"helper\" {\r\n"
    "\tvisible 0\r\n"
    "\tvertex 3 {\r\n\t\t0 0 0\r\n\t\t1 0 0\r\n\t\t0 1 0\r\n\t}\r\n"
    "\tface 1 {\r\n\t\t3 V(0 1 2)\r\n\t}\r\n"
    "}\r\n"
    "Object \"fan\" {\r\n"
    "\tvertex 5 {\r\n"
    "\t\t0 10 0\r\n\t\t10 3 0\r\n\t\t6 -8 0\r\n\t\t-6 -8 0\r\n\t\t-10 3 0\r\n"
    "\t}\r\n"
    "\tface 4 {\r\n"
    "\t\t5 V(0 1 2 3 4) M(1)\r\n"
    "\t\t2 V(0 1)\r\n"
    "\t\t3 V(0 1 1) M(7)\r\n"
    "\t\t3 V(4 0 1) M(7)\r\n"
    "\t}\r\n"
    "}\r\n"
    "Eof\r\n";

// Fails the test with the reader's error message, but still returns the model so later checks run
// on whatever was filled in.
ModelData parse(const std::string& text) {
  ModelData model;
  std::string error;
  EXPECT_TRUE(pf::readMqo(u8(text), text.size(), model, error)) << error;
  return model;
}

void expectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Right-hand normal of (v1 - v0) × (v2 - v0), normalized, so it shows the winding the reader
// produced.
Vec3 faceNormal(const pf::MeshFrame& f, const pf::Triangle& t) {
  return pf::normalize(
      pf::cross(f.positions[t.v[1]] - f.positions[t.v[0]], f.positions[t.v[2]] - f.positions[t.v[0]]));
}

TEST(MqoReader, ReadsObjectsMaterialsAndFaces) {
  ModelData m = parse(kDocument);
  ASSERT_EQ(m.frames.size(), 2u);  // the hidden helper takes no frame
  EXPECT_EQ(m.frames[0].name, "floor");
  EXPECT_EQ(m.frames[1].name, "fan");

  // Z negated, corner order kept: the quad still faces up.
  const pf::MeshFrame& floor = m.frames[0];
  // The file's (-50, 0, -50) becomes (-50, 0, 50), and (50, 0, 50) becomes (50, 0, -50).
  expectVec(floor.positions[0], {-50, 0, 50});
  expectVec(floor.positions[2], {50, 0, -50});
  // The quad is split as a fan from corner 0, giving (0, 1, 2) and (0, 2, 3).
  ASSERT_EQ(floor.triangles.size(), 2u);
  const pf::Triangle& t0 = floor.triangles[0];
  const pf::Triangle& t1 = floor.triangles[1];
  EXPECT_EQ(t0.v[0], 0u);
  EXPECT_EQ(t0.v[1], 1u);
  EXPECT_EQ(t0.v[2], 2u);
  EXPECT_EQ(t1.v[0], 0u);
  EXPECT_EQ(t1.v[1], 2u);
  EXPECT_EQ(t1.v[2], 3u);
  expectVec(faceNormal(floor, t0), {0, 1, 0});
  for (const pf::Triangle& t : floor.triangles)
    for (Vec3 n : t.normal) expectVec(n, {0, 1, 0});
  // The UVs follow the fan split: t1 takes corners 0, 2 and 3, so its corners 1 and 2 carry the
  // pairs (1, 1) and (0, 1).
  EXPECT_EQ(t1.uv[1].x, 1.0f);
  EXPECT_EQ(t1.uv[1].y, 1.0f);
  EXPECT_EQ(t1.uv[2].x, 0.0f);
  EXPECT_EQ(t1.uv[2].y, 1.0f);
  EXPECT_EQ(t0.material, 0);

  // Pentagon fanned into 3; the line and the repeated-index face dropped;
  // an unknown material index means the default material.
  const pf::MeshFrame& fan = m.frames[1];
  // The pentagon gives (0, 1, 2), (0, 2, 3) and (0, 3, 4). The line and the face (0, 1, 1) are
  // dropped, so (4, 0, 1) with material 7 becomes the fourth triangle, with material -1.
  ASSERT_EQ(fan.triangles.size(), 4u);
  EXPECT_EQ(fan.triangles[0].material, 1);
  EXPECT_EQ(fan.triangles[3].material, -1);
  EXPECT_EQ(fan.triangles[2].v[1], 3u);
  EXPECT_EQ(fan.triangles[2].v[2], 4u);

  ASSERT_EQ(m.materials.size(), 2u);
  const pf::Material& red = m.materials[0];
  EXPECT_EQ(red.name, "red");
  // Diffuse is col times dif: red 1.0 × 0.8 = 0.8 and green 0 × 0.8 = 0. Alpha keeps col's 0.5
  // unscaled.
  EXPECT_FLOAT_EQ(red.diffuse[0], 0.8f);
  EXPECT_FLOAT_EQ(red.diffuse[1], 0.0f);
  EXPECT_FLOAT_EQ(red.diffuse[3], 0.5f);
  EXPECT_FLOAT_EQ(red.ambient[0], 0.5f);
  EXPECT_FLOAT_EQ(red.emissive[0], 0.25f);
  EXPECT_FLOAT_EQ(red.specular[0], 0.1f);
  EXPECT_FLOAT_EQ(red.power, 7.5f);
  // The backslash in the texture path comes back as a forward slash.
  EXPECT_EQ(red.texture, "tex/wood.png");
  const pf::Material& plain = m.materials[1];
  EXPECT_FLOAT_EQ(plain.diffuse[2], 0.8f);  // default dif 0.8 times col
  EXPECT_FLOAT_EQ(plain.diffuse[3], 1.0f);
  EXPECT_TRUE(plain.texture.empty());

  // The floor spans ±50 in X and Z, and the fan supplies Y from -8 to 10.
  expectVec(m.boundsMin, {-50, -8, -50});
  expectVec(m.boundsMax, {50, 10, 50});
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so replacing "\r\n" with " \n" never matches the
  // new text again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

TEST(MqoReader, AcceptsAnyLineEndingCaseAndIndentation) {
  const ModelData reference = parse(kDocument);
  // Line feeds only, carriage returns only, spaces with trailing blanks, upper-case keywords, and
  // no end marker must all give the same counts as the reference.
  const std::string variants[] = {
      replaceAll(kDocument, "\r\n", "\n"),
      replaceAll(kDocument, "\r\n", "\r"),
      replaceAll(replaceAll(kDocument, "\t", "  "), "\r\n", " \n"),
      replaceAll(replaceAll(replaceAll(kDocument, "Object", "OBJECT"), "vertex", "Vertex"), "face", "FACE"),
      replaceAll(kDocument, "Eof\r\n", ""),  // end marker missing
  };
  for (const std::string& text : variants) {
    ModelData m = parse(text);
    ASSERT_EQ(m.frames.size(), reference.frames.size());
    for (size_t f = 0; f < m.frames.size(); ++f) {
      EXPECT_EQ(m.frames[f].positions.size(), reference.frames[f].positions.size());
      EXPECT_EQ(m.frames[f].triangles.size(), reference.frames[f].triangles.size());
    }
    EXPECT_EQ(m.materials.size(), 2u);
  }
}

std::string header() { return "Metasequoia Document\r\nFormat Text Ver 1.0\r\n"; }

std::string floatBytes(uint32_t bits) {
  // Copies the bit pattern into four bytes in host order, so the reader sees exactly these float
  // bits.
  std::string s(4, '\0');
  std::memcpy(s.data(), &bits, 4);
  return s;
}

TEST(MqoReader, ReadsBinaryIslandsByByteCount) {
  // Raw bytes that look like line breaks and braces must not end the block.
  const uint32_t bits[9] = {0x427D0A00, 0x3F800D0A, 0x00000000, 0xC27B7D0A, 0x40000000,
                            0x0A0D7D7B, 0x00000000, 0x41200000, 0x3F000000};
  std::string raw;
  for (uint32_t b : bits) raw += floatBytes(b);
  // The six bytes after "data [6]" include a closing and an opening brace, so reading them as text
  // would end the Blob early. The 36 bytes after "Vector 3 [36]" are the nine raw floats for three
  // positions.
  const std::string text = header() + "Blob {\r\n\tdata [6]\r\n}\n{\r\n\r\n}\r\n" + "Object \"b\" {\r\n" +
                           "\tBVertex 3 {\r\n\t\tVector 3 [36]\r\n" + raw + "\r\n\t}\r\n" +
                           "\tface 1 {\r\n\t\t3 V(0 1 2)\r\n\t}\r\n}\r\nEof\r\n";
  ModelData m = parse(text);
  ASSERT_EQ(m.frames.size(), 1u);
  ASSERT_EQ(m.frames[0].positions.size(), 3u);
  for (int i = 0; i < 9; ++i) {
    float expected;
    std::memcpy(&expected, &bits[i], 4);
    const Vec3 p = m.frames[0].positions[size_t(i / 3)];
    // Value i is component i % 3 of position i / 3. Z is compared negated because the reader flips
    // Z.
    const float got = i % 3 == 0 ? p.x : i % 3 == 1 ? p.y : -p.z;
    EXPECT_EQ(got, expected) << i;
  }
}

TEST(MqoReader, KeepsShiftJisNamesOpaqueAndDecodesThem) {
  // マ is 0x83 0x7D ('}') and ボ is 0x83 0x7B ('{') in CP932.
  const std::string text =
      header() + "Material 1 {\r\n\t\"\x83{\" col(1 1 1 1) tex(\"\x83\x5c.png\")\r\n}\r\n" +
      "Object \"\x83}\" {\r\n\tvertex 3 {\r\n\t\t0 0 0\r\n\t\t1 0 0\r\n\t\t0 1 0\r\n\t}\r\n" +
      "\tface 1 {\r\n\t\t3 V(0 1 2) M(0)\r\n\t}\r\n}\r\nEof\r\n";
  // The braces inside the quoted names must not be taken as block delimiters. The expected names
  // below are UTF-8 bytes.
  ModelData m = parse(text);
  ASSERT_EQ(m.frames.size(), 1u);
  EXPECT_EQ(m.frames[0].name, "\xe3\x83\x9e");
  ASSERT_EQ(m.materials.size(), 1u);
  EXPECT_EQ(m.materials[0].name, "\xe3\x83\x9c");
  EXPECT_EQ(m.materials[0].texture, "\xe3\x82\xbd.png");  // 0x5C is no path separator here
}

// Wraps the attributes and four vertices in a single-quad object with UVs. Before mirroring, that
// gives 4 positions and 2 triangles.
std::string quadObject(const std::string& attributes, const std::string& vertices) {
  return header() + "Object \"q\" {\r\n" + attributes + "\tvertex 4 {\r\n" + vertices + "\t}\r\n" +
         "\tface 1 {\r\n\t\t4 V(0 1 2 3) UV(0 0 1 0 1 1 0 1)\r\n\t}\r\n}\r\nEof\r\n";
}

TEST(MqoReader, ExpandsMirrorsWithReversedWinding) {
  // A tilted quad right of the YZ plane.
  const std::string quad = "\t\t10 0 0\r\n\t\t20 5 0\r\n\t\t20 5 10\r\n\t\t10 0 10\r\n";
  struct Case {
    const char* attributes;
    size_t positions, triangles;
  } cases[] = {
      {"\tmirror 1\r\n", 8, 4},                       // axis X by default
      {"\tmirror 1\r\n\tmirror_axis 7\r\n", 32, 16},  // X, Y and Z: eight copies
      {"\tmirror 0\r\n\tmirror_axis 1\r\n", 4, 2},
  };
  for (const Case& c : cases) {
    ModelData m = parse(quadObject(c.attributes, quad));
    ASSERT_EQ(m.frames.size(), 1u);
    EXPECT_EQ(m.frames[0].positions.size(), c.positions) << c.attributes;
    EXPECT_EQ(m.frames[0].triangles.size(), c.triangles) << c.attributes;
  }
  ModelData m = parse(quadObject("\tmirror 1\r\n", quad));
  const pf::MeshFrame& f = m.frames[0];
  const Vec3 original = faceNormal(f, f.triangles[0]);
  // Triangles 2 and 3 are the mirrored copy. Reversing their winding makes the normal a true
  // reflection, with only X negated.
  const Vec3 mirrored = faceNormal(f, f.triangles[2]);
  expectVec(mirrored, {-original.x, original.y, original.z});
  // The quad lies at x ≥ 10, so its mirror image lies at negative x.
  EXPECT_LT(f.positions[f.triangles[2].v[0]].x, 0.0f);
}

TEST(MqoReader, ConnectedMirrorSharesSeamVertices) {
  const std::string quad = "\t\t0 0 0\r\n\t\t10 0 0\r\n\t\t10 0 10\r\n\t\t0.5 0 10\r\n";
  // Mirror type 2 with distance 1.0: the vertices at x = 0 and x = 0.5 lie within 1.0 of the plane
  // and are shared. The other two are copied, giving 4 + 2 = 6 positions.
  ModelData m = parse(quadObject("\tmirror 2\r\n\tmirror_axis 1\r\n\tmirror_dis 1.0\r\n", quad));
  ASSERT_EQ(m.frames.size(), 1u);
  EXPECT_EQ(m.frames[0].positions.size(), 6u);  // two seam vertices shared
  EXPECT_EQ(m.frames[0].triangles.size(), 4u);
}

TEST(MqoReader, SmoothsNormalsWithinTheFacetAngle) {
  // Two quads folded 30 degrees along the shared edge x = 0.
  const float s = std::sin(0.5235988f), c = std::cos(0.5235988f);
  char vertices[256];
  // Vertices 0–3 form the flat left quad. Vertices 4 and 5 end the right quad, which rises 30
  // degrees from the edge x = 0. The 256-byte buffer holds the six lines with room to spare.
  std::snprintf(vertices, sizeof vertices,
                "\t\t-10 0 0\r\n\t\t0 0 0\r\n\t\t0 0 10\r\n\t\t-10 0 10\r\n"
                "\t\t%f %f 0\r\n\t\t%f %f 10\r\n",
                10 * c, 10 * s, 10 * c, 10 * s);
  auto roof = [&](const std::string& attributes) {
    return parse(header() + "Object \"r\" {\r\n" + attributes + "\tvertex 6 {\r\n" + vertices + "\t}\r\n" +
                 "\tface 2 {\r\n\t\t4 V(0 1 2 3)\r\n\t\t4 V(1 4 5 2)\r\n\t}\r\n}\r\n");
  };
  struct Case {
    const char* attributes;
    bool smooth;
  } cases[] = {{"\tshading 1\r\n\tfacet 59.5\r\n", true},
               {"\tshading 1\r\n\tfacet 10\r\n", false},
               {"\tshading 0\r\n\tfacet 59.5\r\n", false}};
  for (const Case& k : cases) {
    ModelData m = roof(k.attributes);
    const pf::MeshFrame& f = m.frames[0];
    ASSERT_EQ(f.triangles.size(), 4u);
    // Vertex 1 is corner 1 of the first quad and corner 0 of the second.
    const Vec3 left = f.triangles[0].normal[1], right = f.triangles[2].normal[0];
    if (k.smooth) {
      expectVec(left, right);
      // The smoothed normal is the normalized sum of the two face normals, weighted equally.
      // Triangles 0 and 2 are the first triangles of each quad.
      expectVec(left, pf::normalize(faceNormal(f, f.triangles[0]) + faceNormal(f, f.triangles[2])));
    } else {
      expectVec(left, faceNormal(f, f.triangles[0]));
      expectVec(right, faceNormal(f, f.triangles[2]));
    }
  }
}

}  // namespace
