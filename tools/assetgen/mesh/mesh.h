// A small polygon-mesh builder in the game's world space (left-handed, +Y up,
// +Z away from the viewer). A face's corners run so that (b - a) x (c - a)
// points to its front, which is the clockwise-front rule of both file formats
// once the .mqo writer negates Z.
#pragma once

#include <string>
#include <vector>

#include "platform/core/base/math.h"

namespace assetgen {

using pf::Vec3;

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
};

struct MaterialDef {
  std::string name;
  Colour colour;
  float diffuse = 0.8f;
  float ambient = 0.6f;
  float emissive = 0.0f;
  float specular = 0.0f;
  float power = 5.0f;
  std::string texture;  // a picture beside the model, mapped by the faces' UVs
};

struct Face {
  int corners = 3;     // 3 or 4
  int v[4] = {0, 0, 0, 0};
  int material = 0;
  bool hasUv = false;  // only textured faces carry UVs: (0, 0) is the picture's top left
  float uv[4][2] = {};
};

// Local axes placed in the world: a local point (x, y, z) lands at
// origin + x * ax + y * ay + z * az. Axes may be scaled; a mirroring frame
// (negative determinant) is handled by reversing the corners.
struct Frame {
  Vec3 origin;
  Vec3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};

  Vec3 apply(Vec3 p) const { return origin + ax * p.x + ay * p.y + az * p.z; }
  bool mirrored() const;

  static Frame at(Vec3 p) { Frame f; f.origin = p; return f; }
  Frame moved(Vec3 localOffset) const;     // origin moved along the local axes
  Frame scaled(Vec3 s) const;
  Frame rotatedX(float radians) const;     // rotations about the local axes
  Frame rotatedY(float radians) const;
  Frame rotatedZ(float radians) const;
};

class Mesh {
 public:
  int material(const MaterialDef& def);   // returns the index; same name returns the existing one
  int material(const std::string& name, Colour c, float emissive = 0.0f, float specular = 0.0f);

  int vertex(Vec3 p);
  void tri(int a, int b, int c, int m);
  void quad(int a, int b, int c, int d, int m);
  // Gives a face a UV per corner, in the order of its corners.
  void setFaceUvs(size_t face, const float (*uv)[2]);
  void setLastFaceUvs(const float (*uv)[2]) { setFaceUvs(faces_.size() - 1, uv); }

  void setFaceMaterial(size_t face, int m) { faces_[face].material = m; }
  // Reverses the corner order of faces [first, end): turns a solid inside out.
  void flip(size_t firstFace);

  const std::vector<MaterialDef>& materials() const { return materials_; }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Face>& faces() const { return faces_; }
  size_t faceCount() const { return faces_.size(); }

  // Signed volume of faces [first, end): positive for a closed part whose faces
  // point outward.
  double signedVolume(size_t firstFace) const;

 private:
  std::vector<MaterialDef> materials_;
  std::vector<Vec3> vertices_;
  std::vector<Face> faces_;
};

Colour rgb255(int r, int g, int b, float alpha = 1.0f);

}  // namespace assetgen
