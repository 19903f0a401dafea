// Simple solids for the mesh builder. Every solid is built in local space and
// placed by a Frame; its faces point outward (a closed solid has positive
// volume). Flat-looking solids get their own vertices per face, so a reader
// that smooths shared vertices keeps their edges sharp.
#pragma once

#include <vector>

#include "mesh/mesh.h"

namespace assetgen {

struct Vec2f {
  float x = 0, y = 0;
};

// Box centred on the frame's origin.
void box(Mesh& mesh, const Frame& f, Vec3 size, int material);

// A surface of revolution about the local +Y axis. `profile` lists (radius, y)
// from bottom to top; a radius of 0 at an end closes it at a pole, a non-zero
// end radius gets a flat cap. `smooth` shares vertices between bands.
void lathe(Mesh& mesh, const Frame& f, const std::vector<Vec2f>& profile, int segments, int material,
           bool smooth = true, int capMaterial = -1);

// Solids built on lathe(), all standing on the local origin along +Y unless noted.
void cylinder(Mesh& mesh, const Frame& f, float radius, float height, int segments, int material,
              bool smooth = true, int capMaterial = -1);
void cone(Mesh& mesh, const Frame& f, float radius, float height, int segments, int material);
void frustum(Mesh& mesh, const Frame& f, float r0, float r1, float height, int segments, int material,
             bool smooth = true, int capMaterial = -1);
// Sphere centred on the frame's origin (scale the frame for an ellipsoid).
void sphere(Mesh& mesh, const Frame& f, float radius, int rings, int segments, int material);
// Lower or upper half of a sphere, closed by a flat disc at the equator.
void dome(Mesh& mesh, const Frame& f, float radius, int rings, int segments, int material,
          int capMaterial = -1);

// Torus around the local Y axis, centred on the origin.
void torus(Mesh& mesh, const Frame& f, float ringRadius, float tubeRadius, int ringSegments,
           int tubeSegments, int material);

// A polygon in the local XY plane (any winding, simple), extruded from
// z = -depth/2 to +depth/2.
void extrusion(Mesh& mesh, const Frame& f, std::vector<Vec2f> polygon, float depth, int material,
               bool smoothSides = false, int sideMaterial = -1);

// A cylinder between two points (for rods, legs, posts), radius r.
void rod(Mesh& mesh, Vec3 from, Vec3 to, float radius, int segments, int material, bool smooth = true);

// A frame whose +Y axis points along `dir` (unit), positioned at `origin`.
Frame frameAlong(Vec3 origin, Vec3 dir);

constexpr float kPi = 3.14159265358979f;
inline float degrees(float d) { return d * kPi / 180.0f; }

}  // namespace assetgen
