#include "platform/sdl/heap_settings.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pf::sdl {

// The software GL driver allocates and frees megabytes of vertex copies and
// bins every frame. glibc raises its mmap threshold only after freeing a
// large block, and trims the heap top as soon as 128 KB are free; unless
// something big happened to be freed first (whole decoded music did that
// once), every frame gives those pages back and faults them in again: the
// same bonus-mode frame measured 19 ms or 36 ms. Fixed thresholds keep the
// pages in the heap from frame to frame; the peak memory stays the same.
void settleHeapForFrames() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace pf::sdl
