// MikuMikuDance models (.pmd 1.0): mesh, materials and bones. IK chains,
// morphs and display lists are checked for size and skipped; the optional
// tail (English names, toons, rigid bodies, joints) is not read.
#include <cstring>

#include "platform/core/model/binary_reader.h"
#include "platform/core/model/model_readers.h"
#include "platform/core/model/text_decode.h"

namespace pf {

namespace {

// Parent value that marks a root bone.
constexpr uint16_t NO_BONE = 0xFFFF;

struct PmdVertex {
  Vec3 position, normal;
  Vec2 uv;
};

bool fail(std::string& error, const char* what) {
  error = what;
  return false;
}

// "face.bmp*s.sph" gives "face.bmp", while "s.sph" alone gives an empty name. A name without '*'
// is kept whole, because find returns npos and substr then takes the entire string.
std::string colourTexture(const std::string& raw) {
  // "tex.bmp*sphere.sph": the part before '*' is the colour texture; a
  // sphere map alone (.sph / .spa) is not.
  std::string first = raw.substr(0, raw.find('*'));
  if (hasExtension(first, ".sph") || hasExtension(first, ".spa")) return {};
  std::string name = cp932ToUtf8(first);
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// Each record is 38 bytes: position and normal at 12 each, UV 8, two bone indices 4, and weight
// and flag bytes 1 each. The weight is bone0's percentage, clamped so that 150 gives 1.0.
bool readVertices(ByteReader& r, std::vector<PmdVertex>& verts, MeshFrame& frame, std::string& error) {
  uint32_t count = r.u32();
  // The size is checked before resize, so a huge count is rejected before any large allocation.
  if (!r.fits(count, 38)) return fail(error, "vertex count runs past the end of the file");
  verts.resize(count);
  frame.skin.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    verts[i].position = r.vec3();
    verts[i].normal = r.vec3();
    verts[i].uv.x = r.finite();
    verts[i].uv.y = r.finite();
    SkinWeight& s = frame.skin[i];
    s.bone0 = r.u16();
    s.bone1 = r.u16();
    uint8_t weight = r.u8();
    s.weight0 = float(weight > 100 ? 100 : weight) / 100.0f;
    r.u8();  // outline flag
  }
  if (r.failed()) return fail(error, "vertex data is broken (non-finite number)");
  return true;
}

// A plain triangle list of 16-bit indices, hence the multiple of 3. Each index must name a vertex
// that was already read.
bool readIndices(ByteReader& r, size_t vertexCount, std::vector<uint16_t>& indices, std::string& error) {
  uint32_t count = r.u32();
  if (!r.fits(count, 2)) return fail(error, "index count runs past the end of the file");
  if (count % 3 != 0) return fail(error, "index count is not a multiple of 3");
  indices.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    indices[i] = r.u16();
    if (indices[i] >= vertexCount) return fail(error, "index refers to a missing vertex");
  }
  return true;
}

// Each record is 70 bytes: 11 floats, 2 flag bytes, a 4-byte index count and a 20-byte name. ends
// holds running totals: counts 6 and 3 give ends 6 and 9.
bool readMaterials(ByteReader& r, size_t indexCount, ModelData& out, std::vector<uint64_t>& ends,
                   std::string& error) {
  uint32_t count = r.u32();
  if (!r.fits(count, 70)) return fail(error, "material count runs past the end of the file");
  out.materials.resize(count);
  // A 64-bit total cannot wrap when many 32-bit counts are added.
  uint64_t end = 0;
  for (Material& m : out.materials) {
    for (int c = 0; c < 4; ++c) m.diffuse[c] = r.finite();
    m.power = r.finite();
    for (int c = 0; c < 3; ++c) m.specular[c] = r.finite();
    for (int c = 0; c < 3; ++c) m.ambient[c] = r.finite();
    r.u8();  // toon index
    r.u8();  // outline flag
    end += r.u32();
    ends.push_back(end);
    m.texture = colourTexture(r.text(20));
  }
  if (r.failed()) return fail(error, "material data is broken");
  // The totals must cover the index list exactly, so every index belongs to some material.
  if (end != indexCount) return fail(error, "material index counts do not add up to the index count");
  return true;
}

// Each record is 39 bytes: a 20-byte name, three u16 values, a type byte and a 12-byte head
// position. The undecoded name is kept next to the UTF-8 one.
bool readBones(ByteReader& r, ModelData& out, std::string& error) {
  uint16_t count = r.u16();
  if (!r.fits(count, 39)) return fail(error, "bone count runs past the end of the file");
  out.bones.resize(count);
  for (Bone& b : out.bones) {
    b.rawName = r.text(20);
    b.name = cp932ToUtf8(b.rawName);
    uint16_t parent = r.u16();
    r.u16();  // tail
    r.u8();   // type
    r.u16();  // auxiliary
    b.head = r.vec3();
    if (parent != NO_BONE && parent >= count) return fail(error, "bone parent out of range");
    b.parent = parent == NO_BONE ? -1 : int(parent);
  }
  if (r.failed()) return fail(error, "bone data is broken");
  // A parent chain longer than the bone count is a cycle.
  for (size_t i = 0; i < out.bones.size(); ++i) {
    int p = out.bones[i].parent;
    for (size_t steps = 0; p >= 0; ++steps, p = out.bones[size_t(p)].parent)
      if (steps > out.bones.size()) return fail(error, "bone parents form a cycle");
  }
  return true;
}

// IK chains, morphs and display lists: only their sizes matter here.
bool skipRigSections(ByteReader& r, std::string& error) {
  uint16_t ikCount = r.u16();
  // Each record is 4 bytes, a link count, then 6 bytes plus 2 per link. The loop stops once the
  // reader has failed, so a corrupt count cannot run on.
  for (uint32_t i = 0; i < ikCount && !r.failed(); ++i) {
    r.skip(4);
    uint8_t links = r.u8();
    r.skip(6 + 2u * links);
  }
  uint16_t morphCount = r.u16();
  // Each morph is a 20-byte name, an element count, a type byte and 16 bytes per element; fits()
  // guards the multiplication.
  for (uint32_t i = 0; i < morphCount && !r.failed(); ++i) {
    r.skip(20);
    uint32_t elements = r.u32();
    r.u8();
    if (!r.fits(elements, 16)) return fail(error, "morph size runs past the end of the file");
    r.skip(size_t(elements) * 16);
  }
  // Skipping past the end sets the failure flag, which is checked once at the bottom.
  r.skip(2u * r.u8());   // morph display list
  r.skip(50u * r.u8());  // bone group names
  uint32_t entries = r.u32();
  if (!r.fits(entries, 3)) return fail(error, "bone display list runs past the end of the file");
  r.skip(size_t(entries) * 3);
  if (r.failed()) return fail(error, "file ends inside the IK, morph or display sections");
  return true;
}

// A triangle starting at index i takes the first material whose running end exceeds i. With ends 6
// and 9, indices 0 to 5 use material 0 and 6 to 8 use material 1; materials with zero indices are
// passed over.
void buildTriangles(const std::vector<PmdVertex>& verts, const std::vector<uint16_t>& indices,
                    const std::vector<uint64_t>& materialEnds, MeshFrame& frame) {
  frame.positions.reserve(verts.size());
  frame.normals.reserve(verts.size());
  for (const PmdVertex& v : verts) {
    frame.positions.push_back(v.position);
    frame.normals.push_back(normalizeOr(v.normal, Vec3{0, 1, 0}));
  }
  size_t material = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    while (material < materialEnds.size() && materialEnds[material] <= i) ++material;
    Triangle t;
    for (int j = 0; j < 3; ++j) t.v[j] = indices[i + size_t(j)];
    if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2]) continue;
    const Vec3 a = verts[t.v[0]].position, b = verts[t.v[1]].position, c = verts[t.v[2]].position;
    const Vec3 faceN = normalizeOr(cross(b - a, c - a), Vec3{});
    if (faceN == Vec3{}) continue;
    for (int j = 0; j < 3; ++j) {
      // A vertex normal of zero length falls back to the triangle's own face normal.
      t.normal[j] = normalizeOr(verts[t.v[j]].normal, faceN);
      t.uv[j] = verts[t.v[j]].uv;
    }
    t.material = material < materialEnds.size() ? int(material) : -1;
    frame.triangles.push_back(t);
  }
}

// Sections are read in file order from one ByteReader; the first failing reader stops the chain
// and its message is kept.
bool parse(ByteReader& r, ModelData& out, std::string& error) {
  const uint8_t* magic = r.take(3);
  if (!magic || std::memcmp(magic, "Pmd", 3) != 0) return fail(error, "not a PMD file");
  r.f32();  // version, 1.0
  MeshFrame frame;
  frame.name = cp932ToUtf8(r.text(20));
  r.skip(256);  // comment
  if (r.failed()) return fail(error, "file ends inside the header");
  std::vector<PmdVertex> verts;
  std::vector<uint16_t> indices;
  std::vector<uint64_t> materialEnds;
  if (!readVertices(r, verts, frame, error) || !readIndices(r, verts.size(), indices, error) ||
      !readMaterials(r, indices.size(), out, materialEnds, error) || !readBones(r, out, error) ||
      !skipRigSections(r, error))
    return false;
  // Bone indices are checked only when the model has bones. Without bones the skin is dropped
  // entirely, so its indices are never used.
  for (const SkinWeight& s : frame.skin)
    if (!out.bones.empty() && (s.bone0 >= out.bones.size() || s.bone1 >= out.bones.size()))
      return fail(error, "vertex weighted to a missing bone");
  if (out.bones.empty()) frame.skin.clear();
  buildTriangles(verts, indices, materialEnds, frame);
  out.frames.push_back(std::move(frame));
  return true;
}

}  // namespace

// Same contract as readMqo: out is reset on failure, error is empty on success, and bounds are
// computed only on success.
bool readPmd(const uint8_t* data, size_t size, ModelData& out, std::string& error) {
  out = ModelData{};
  error.clear();
  ByteReader r(data, size);
  if (!parse(r, out, error)) {
    out = ModelData{};
    return false;
  }
  computeBounds(out);
  return true;
}

}  // namespace pf
