/*
 * Writes test assets: Metasequoia text models built from quads and materials, and PNG textures
 * through SDL_image. boxQuads and frontQuad build MqoQuad values (four corners, their uvs, an
 * outward direction and a material index), and writeMqo writes them as one object, giving each
 * quad four vertices of its own and ordering each face so that it winds clockwise as seen from its
 * outward side. Nothing is checked against the file once written; each writer reports only whether
 * the output succeeded.
 */
#include "scene_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace pf::test {

// Returns false if the file cannot be opened, or if the stream has failed by the end, so a failed
// write is reported too.
bool writeMqo(const std::string& path, const std::vector<MqoMaterial>& materials,
              const std::vector<MqoQuad>& quads) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  char line[512];
  // Every line ends in CRLF, including the header and the closing Eof.
  out << "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n";
  out << "Material " << materials.size() << " {\r\n";
  for (size_t i = 0; i < materials.size(); ++i) {
    const MqoMaterial& m = materials[i];
    // Materials are named m0, m1, … in list order. Each face refers to its material by its index
    // in this list. Specular is fixed at 0 and power at 5.
    std::snprintf(line, sizeof line,
                  "\t\"m%zu\" shader(3) col(%.3f %.3f %.3f %.3f) dif(%.3f) amb(%.3f) emi(%.3f) spc(0.000) power(5.00)",
                  i, m.r, m.g, m.b, m.a, m.dif, m.amb, m.emi);
    out << line;
    if (!m.texture.empty()) out << " tex(\"" << m.texture << "\")";
    out << "\r\n";
  }
  out << "}\r\nObject \"obj\" {\r\n\tdepth 0\r\n\tvisible 15\r\n\tshading 0\r\n\tfacet 59.5\r\n";
  // No vertex is shared, so vertex i * 4 + k is corner k of quad i, which is the numbering the
  // face lines below rely on.
  out << "\tvertex " << quads.size() * 4 << " {\r\n";
  for (const MqoQuad& q : quads)
    for (const Vec3& c : q.corners) {
      // z is written negated, so the file's z runs opposite to the MqoQuad's; the winding test
      // below uses the unnegated corners.
      std::snprintf(line, sizeof line, "\t\t%.4f %.4f %.4f\r\n", c.x, c.y, -c.z);
      out << line;
    }
  out << "\t}\r\n\tface " << quads.size() << " {\r\n";
  for (size_t i = 0; i < quads.size(); ++i) {
    const MqoQuad& q = quads[i];
    int order[4] = {0, 1, 2, 3};
    // Clockwise as seen from the front, in the left-handed world: the
    // face normal (b - a) x (c - a) then points outward.
    const Vec3 n = cross(q.corners[1] - q.corners[0], q.corners[2] - q.corners[0]);
    // Swapping 1 and 3 turns the order 0,1,2,3 into 0,3,2,1, reversing the winding. For frontQuad,
    // (b - a) = (w, 0, 0) and (c - a) = (w, -h, 0) give the normal (0, 0, -wh), which agrees with
    // outward (0, 0, -1), so the order is kept.
    if (dot(n, q.outward) < 0) std::swap(order[1], order[3]);
    const int base = int(i * 4);
    std::snprintf(line, sizeof line, "\t\t4 V(%d %d %d %d) M(%d) UV(", base + order[0], base + order[1],
                  base + order[2], base + order[3], q.material);
    out << line;
    for (int k = 0; k < 4; ++k) {
      // The uvs are taken through the same order, so each uv stays with its corner after a swap.
      std::snprintf(line, sizeof line, "%s%.5f %.5f", k ? " " : "", q.uv[order[k]].x, q.uv[order[k]].y);
      out << line;
    }
    out << ")\r\n";
  }
  out << "\t}\r\n}\r\nEof\r\n";
  return bool(out);
}

// Six faces of a cube centred on c with half-size h, in the order -X, +X, -Y, +Y, -Z, +Z. A face
// beyond the end of faceMaterials takes its last entry, and an empty list gives material 0. The
// corner order in the plane is left to writeMqo to fix through outward.
std::vector<MqoQuad> boxQuads(Vec3 c, float h, const std::vector<int>& faceMaterials) {
  std::vector<MqoQuad> quads;
  auto material = [&](size_t face) {
    if (faceMaterials.empty()) return 0;
    return faceMaterials[std::min(face, faceMaterials.size() - 1)];
  };
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const float s = side ? h : -h;
      MqoQuad q;
      const float a[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
      for (int k = 0; k < 4; ++k) {
        Vec3 p;
        if (axis == 0) p = {s, a[k][0], a[k][1]};
        if (axis == 1) p = {a[k][0], s, a[k][1]};
        if (axis == 2) p = {a[k][0], a[k][1], s};
        q.corners[k] = c + p;
      }
      // Only the direction of outward counts, since writeMqo uses just the sign of a dot product;
      // its length is h.
      q.outward = axis == 0 ? Vec3{s, 0, 0} : axis == 1 ? Vec3{0, s, 0} : Vec3{0, 0, s};
      q.material = material(size_t(axis * 2 + side));
      quads.push_back(q);
    }
  return quads;
}

// With x1 < x2 and y1 < y2, corner 0 is (x1, y2) with uv (0, 0), so uv v grows downward. The
// corners already wind clockwise as seen from -Z.
MqoQuad frontQuad(float x1, float y1, float x2, float y2, float z, int material) {
  MqoQuad q;
  q.corners[0] = {x1, y2, z};  // top left
  q.corners[1] = {x2, y2, z};
  q.corners[2] = {x2, y1, z};
  q.corners[3] = {x1, y1, z};
  q.uv[0] = {0, 0};
  q.uv[1] = {1, 0};
  q.uv[2] = {1, 1};
  q.uv[3] = {0, 1};
  q.outward = {0, 0, -1};
  q.material = material;
  return q;
}

// The surface wraps rgba's bytes in R, G, B, A order with a row pitch of w * 4, so rgba must hold
// w * h * 4 bytes.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32,
                                                            w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // IMG_SavePNG returns 0 on success. The surface is freed whether or not the save worked.
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace pf::test
