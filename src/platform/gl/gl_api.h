// The OpenGL entry points the renderer uses. The desktop resolves them at
// run time through libepoxy (OpenGL 3.3 core); the browser build gets
// WebGL 2 (OpenGL ES 3.0) from the toolchain's headers.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// ES names the double-precision depth calls with an f.
inline void glClearDepth(double depth) { glClearDepthf(float(depth)); }
inline void glDepthRange(double nearZ, double farZ) { glDepthRangef(float(nearZ), float(farZ)); }
#else
#include <epoxy/gl.h>
#endif

namespace pf::gl {

// What differs between the two APIs, chosen by the backend that owns the
// context.
struct GlProfile {
  // Put before every shader source: the GLSL version line, and for ES the
  // default float precision.
  const char* shaderPrelude = "#version 330 core\n";
  // Texture swizzles (a single-channel atlas read as white with coverage
  // alpha). WebGL 2 has none: the atlas is then luminance + alpha.
  bool textureSwizzle = true;
};

inline GlProfile desktopGlProfile() { return {}; }
inline GlProfile webGlProfile() { return {"#version 300 es\nprecision highp float;\n", false}; }

}  // namespace pf::gl
