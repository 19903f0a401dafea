/*
 * Builds the Metasequoia text document as one CRLF-terminated string: a fixed scene header, a
 * material chunk, then one object with its vertex and face chunks, and the closing Eof. Every
 * number goes through num at a fixed number of decimals, so the same mesh always gives the same
 * bytes. Vertex Z is negated on output; corner order, vertex indices and material indices are
 * copied unchanged.
 */
#include "mesh/mqo_writer.h"

#include <cstdio>

namespace assetgen {
namespace {

// Fixed-point text without "-0.0000", so equal meshes give equal bytes.
std::string num(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  bool zero = true;
  for (char c : s)
    if (c >= '1' && c <= '9') zero = false;
  // A negative value that rounds to zero, e.g. -0.00001 at 4 decimals, prints "-0.0000"; a string
  // with no digit from 1 to 9 is zero, so its sign is dropped.
  if (zero && s[0] == '-') s.erase(0, 1);
  return s;
}

// Lines end in CRLF on every platform, since the text is built in memory rather than through a
// text-mode stream.
void line(std::string& out, const std::string& text) {
  out += text;
  out += "\r\n";
}

}  // namespace

std::string writeMqo(const Mesh& mesh, const std::string& objectName) {
  std::string out;
  line(out, "Metasequoia Document");
  line(out, "Format Text Ver 1.0");
  line(out, "");
  line(out, "Scene {");
  line(out, "\tpos 0.0000 0.0000 1500.0000");
  line(out, "\tlookat 0.0000 0.0000 0.0000");
  line(out, "\thead -0.5236");
  line(out, "\tpich 0.5236");
  line(out, "\tortho 0");
  line(out, "\tzoom2 5.0000");
  line(out, "\tamb 0.250 0.250 0.250");
  line(out, "}");
  // The material's position in this list is the index written in each face's M(...).
  line(out, "Material " + std::to_string(mesh.materials().size()) + " {");
  for (const MaterialDef& m : mesh.materials()) {
    line(out, "\t\"" + m.name + "\" shader(3) col(" + num(m.colour.r, 3) + " " + num(m.colour.g, 3) + " " +
                  num(m.colour.b, 3) + " " + num(m.colour.a, 3) + ") dif(" + num(m.diffuse, 3) + ") amb(" +
                  num(m.ambient, 3) + ") emi(" + num(m.emissive, 3) + ") spc(" + num(m.specular, 3) +
                  ") power(" + num(m.power, 2) + ")" + (m.texture.empty() ? "" : " tex(\"" + m.texture + "\")"));
  }
  line(out, "}");
  line(out, "Object \"" + objectName + "\" {");
  line(out, "\tdepth 0");
  line(out, "\tfolding 0");
  line(out, "\tscale 1.000000 1.000000 1.000000");
  line(out, "\trotation 0.000000 0.000000 0.000000");
  line(out, "\ttranslation 0.000000 0.000000 0.000000");
  line(out, "\tvisible 15");
  line(out, "\tlocking 0");
  line(out, "\tshading 1");
  line(out, "\tfacet 59.5");
  line(out, "\tcolor 0.898 0.498 0.698");
  line(out, "\tcolor_type 0");
  line(out, "\tvertex " + std::to_string(mesh.vertices().size()) + " {");
  for (const Vec3& v : mesh.vertices())
    line(out, "\t\t" + num(v.x, 4) + " " + num(v.y, 4) + " " + num(-double(v.z), 4));
  line(out, "\t}");
  line(out, "\tface " + std::to_string(mesh.faces().size()) + " {");
  for (const Face& f : mesh.faces()) {
    std::string s = "\t\t" + std::to_string(f.corners) + " V(";
    for (int k = 0; k < f.corners; ++k) s += (k ? " " : "") + std::to_string(f.v[k]);
    s += ") M(" + std::to_string(f.material) + ")";
    if (f.hasUv) {
      s += " UV(";
      // UVs are written at 5 decimals, in the same corner order as V(...).
      for (int k = 0; k < f.corners; ++k) s += (k ? " " : "") + num(f.uv[k][0], 5) + " " + num(f.uv[k][1], 5);
      s += ")";
    }
    line(out, s);
  }
  line(out, "\t}");
  line(out, "}");
  line(out, "Eof");
  return out;
}

}  // namespace assetgen
