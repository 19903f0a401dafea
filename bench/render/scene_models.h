// Generated .mqo models for the renderer benchmark.
#pragma once

#include <string>

namespace bench {

// A table top of cells x cells quads (2 * cells^2 triangles), gently
// rolling, in four materials laid out in blocks, centred on the origin.
bool writeStage(const std::string& path, int cells, float size);

// A UV sphere of `segments` around and `rings` from pole to pole
// (2 * segments * (rings - 1) triangles), orange with a green cap.
bool writeSphere(const std::string& path, int segments, int rings, float radius);

}  // namespace bench
