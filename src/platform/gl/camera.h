// The camera of the left-handed world in OpenGL's clip space.
//
// View: a left-handed look-at (+Z of the view points from the eye to the
// target, +Y up), the same matrix Direct3D-style engines build. Projection:
// a left-handed perspective whose depth row is rewritten from [0, w] to
// [-w, w], so the result feeds OpenGL directly. Screen orientation is kept:
// +X of the view is right on screen and +Y up, so a world seen from the
// camera is not mirrored. All matrices use the row-vector convention of
// core/base/math.h.
#pragma once

#include "platform/core/base/math.h"

namespace pf::gl {

constexpr float kFovY = 1.0471976f;  // 60 degrees
constexpr float kAspect = 4.0f / 3.0f;
constexpr float kNear = 10.0f;
constexpr float kFar = 10000.0f;

// False (and `out` untouched) when eye and target coincide or are not
// finite. When the view looks straight up or down, +Z serves as "up".
bool lookAtLH(Vec3 eye, Vec3 target, Mat4& out);

Mat4 perspectiveLHForGl(float fovY, float aspect, float zNear, float zFar);

// Clip-space position (x, y, z, w) of a world point.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};
Vec4 toClip(Vec3 p, const Mat4& viewProjection);

// Inverse-transpose of the upper 3x3, for normals (rows of a 3x3 in the
// row-vector convention). Built from cofactors so it exists even for a
// singular matrix; the sign is kept so normals of mirrored instances still
// point outward. `mirrored` reports a negative determinant.
void normalMatrix(const Mat4& world, float out[9], bool& mirrored);

}  // namespace pf::gl
