// Sine, cosine, arc cosine and arc tangent for everything that decides
// play (model rotations, pose blending, the aim). The C libraries disagree
// in the last bit (glibc and musl, the browser build's, differ for about
// one float in a hundred), so a replay recorded on one would not play the
// same on the other. These are the game library's own, written so that
// they give, for every float, exactly what glibc 2.36 on x86-64 gives on a
// processor with FMA (the desktop game as it has always played), on any
// processor and in WebAssembly: the fused multiply-adds that glibc's build
// lets the compiler form are written out as std::fma, which is exact
// everywhere (in hardware, or in software where there is none).
#pragma once

namespace pf {

float playSin(float x);
float playCos(float x);
float playAcos(float x);
float playAtan2(float y, float x);

}  // namespace pf
