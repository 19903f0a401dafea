/*
 * Writes the renderer benchmark's models as text Metasequoia files: a gently waving grid of quads
 * for the stage and a sphere built from rings and segments. Each generator fills a flat xyz array
 * and a list of faces that index vertices in xyz/3 order. writeMqo then prints the header, the
 * material block, one object's vertices and its faces, with CRLF line ends.
 */
#include "scene_models.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

// `count` is 3 or 4 and only the first `count` corners are used. `material` indexes the material
// block written with the file.
struct Face {
  int corners[4];
  int count;
  int material;
};

// Writes positions (in the file's own coordinates) and faces whose
// corners are listed clockwise as seen from outside.
bool writeMqo(const std::string& path, const char* materials, int materialCount,
              const std::vector<float>& xyz, const std::vector<Face>& faces) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // Returns false when the file can't be opened. The fclose result also catches write errors that
  // only surface on the final flush.
  if (!f) return false;
  std::fprintf(f, "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\nMaterial %d {\r\n%s}\r\n", materialCount,
               materials);
  std::fprintf(f, "Object \"obj\" {\r\n\tvisible 15\r\n\tshading 1\r\n\tfacet 59.5\r\n\tvertex %zu {\r\n",
               xyz.size() / 3);
  for (size_t i = 0; i < xyz.size(); i += 3) std::fprintf(f, "\t\t%.4f %.4f %.4f\r\n", xyz[i], xyz[i + 1], xyz[i + 2]);
  std::fprintf(f, "\t}\r\n\tface %zu {\r\n", faces.size());
  for (const Face& face : faces) {
    // Any count other than 3 is written as a quad.
    if (face.count == 3)
      std::fprintf(f, "\t\t3 V(%d %d %d) M(%d)\r\n", face.corners[0], face.corners[1], face.corners[2],
                   face.material);
    else
      std::fprintf(f, "\t\t4 V(%d %d %d %d) M(%d)\r\n", face.corners[0], face.corners[1], face.corners[2],
                   face.corners[3], face.material);
  }
  std::fprintf(f, "\t}\r\n}\r\nEof\r\n");
  return std::fclose(f) == 0;
}

}  // namespace

// Writes (cells+1)² vertices and cells² quads. For example, cells = 100 and size = 15000 give a
// step of 150, 10201 vertices and 10000 quads, i.e. 20000 triangles; heights stay within ±60.
bool writeStage(const std::string& path, int cells, float size) {
  std::vector<float> xyz;
  const float step = size / float(cells);
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float x = -size / 2 + float(i) * step, z = -size / 2 + float(j) * step;
      xyz.insert(xyz.end(), {x, 60.0f * std::sin(x * 0.002f) * std::cos(z * 0.0015f), z});
    }
  std::vector<Face> faces;
  const int row = cells + 1;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const int a = j * row + i;
      // The material changes every 10 cells, cycling through all four. For example, i = 25 and j =
      // 13 give (2 + 1) % 4 = 3, "paper".
      const int material = ((i / 10) + (j / 10)) % 4;
      // Clockwise seen from above, the way the format's verified quads run.
      faces.push_back({{a, a + 1, a + row + 1, a + row}, 4, material});
    }
  const char* materials =
      "\t\"wood\" col(0.70 0.50 0.30 1.00) dif(0.80) amb(0.60) emi(0.00) spc(0.10) power(5.00)\r\n"
      "\t\"light\" col(0.85 0.70 0.50 1.00) dif(0.80) amb(0.60) emi(0.00) spc(0.10) power(5.00)\r\n"
      "\t\"dark\" col(0.50 0.35 0.20 1.00) dif(0.80) amb(0.60) emi(0.00) spc(0.10) power(5.00)\r\n"
      "\t\"paper\" col(0.90 0.90 0.85 1.00) dif(0.80) amb(0.60) emi(0.00) spc(0.00) power(5.00)\r\n";
  return writeMqo(path, materials, 4, xyz, faces);
}

// Writes (rings+1) × segments vertices, with each pole repeated segments times. With 20 segments
// and 16 rings that is 340 vertices and 40 pole triangles plus 280 quads, i.e. 600 triangles.
bool writeSphere(const std::string& path, int segments, int rings, float radius) {
  std::vector<float> xyz;
  const float pi = 3.14159265f;
  for (int r = 0; r <= rings; ++r) {
    const float polar = pi * float(r) / float(rings);
    for (int s = 0; s < segments; ++s) {
      const float around = 2 * pi * float(s) / float(segments);
      xyz.insert(xyz.end(), {radius * std::sin(polar) * std::cos(around), radius * std::cos(polar),
                             radius * std::sin(polar) * std::sin(around)});
    }
  }
  std::vector<Face> faces;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // `b` wraps around the ring: when s = segments-1, b goes back to the ring's first vertex.
      const int a = r * segments + s, b = r * segments + (s + 1) % segments;
      const int c = a + segments, d = b + segments;
      // The top two rings get material 1 ("leaf"); all others get "peel".
      const int material = r < 2 ? 1 : 0;
      // a, c, d, b runs clockwise seen from outside; the pole rows lose
      // their repeated corner.
      if (r == 0)
        faces.push_back({{a, c, d, 0}, 3, material});
      else if (r == rings - 1)
        faces.push_back({{a, c, b, 0}, 3, material});
      else
        faces.push_back({{a, c, d, b}, 4, material});
    }
  const char* materials =
      "\t\"peel\" col(1.00 0.55 0.10 1.00) dif(0.80) amb(0.60) emi(0.00) spc(0.30) power(12.00)\r\n"
      "\t\"leaf\" col(0.20 0.60 0.15 1.00) dif(0.80) amb(0.60) emi(0.00) spc(0.00) power(5.00)\r\n";
  return writeMqo(path, materials, 2, xyz, faces);
}

}  // namespace bench
