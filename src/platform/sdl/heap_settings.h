#pragma once

namespace pf::sdl {

// Fixes the C library's heap thresholds for a program that draws with the
// software GL driver; call before the window opens.
void settleHeapForFrames();

}  // namespace pf::sdl
