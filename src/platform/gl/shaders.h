// GLSL sources of the renderer's two programs, without their version line:
// GLSL 3.30 core on the desktop and GLSL ES 3.00 in the browser agree on
// everything below it (see GlProfile).
#pragma once

namespace pf::gl {

// 2D: screen pixels in, texture times vertex colour out.
extern const char* const kVertex2D;
extern const char* const kFragment2D;

// 3D: instanced meshes lit by the one point light and the room, hazed with distance.
// Attributes: 0 position, 1 normal, 2 uv (per vertex); 3..6 rows of the
// world matrix and 7..9 rows of the normal matrix (per instance).
extern const char* const kVertexModel;
extern const char* const kFragmentModel;

}  // namespace pf::gl
