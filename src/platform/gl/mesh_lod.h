// Simplified versions of a mesh for instances that are small on screen.
// Every level indexes the full mesh's vertices (so a posed buffer serves
// them all) and keeps one run of indices per material in the full mesh's
// order. Levels are only made where they save a good share of triangles;
// each carries how far its surface may stray from the full one, in model
// units, so a level can be chosen by the pixels that error would cover.
#pragma once

#include <cstdint>
#include <vector>

namespace pf::gl {

struct LodRun {
  uint32_t first = 0, count = 0;  // into the level's indices
};

struct LodLevel {
  std::vector<uint32_t> indices;
  std::vector<LodRun> runs;  // one per run of the full mesh, same order
  float error = 0;           // model units; 0 for the full mesh
};

// positions: xyz per vertex. runs: the full mesh's material runs over
// `indices`; vertexRun: the run each vertex belongs to (a vertex serves one
// material only, so a border between materials is a seam the simplifier
// keeps whole). Returns the coarser levels only (the full mesh is level 0).
std::vector<LodLevel> buildLods(const std::vector<float>& positions, const std::vector<uint32_t>& indices,
                                const std::vector<LodRun>& runs, const std::vector<uint32_t>& vertexRun);

// The coarsest level whose error covers at most `maxErrorPixels` on screen
// for an instance whose model units appear `pixelsPerUnit` large. errors[0]
// is the full mesh's (0); errors grow with the level.
int chooseLod(const std::vector<float>& errors, float pixelsPerUnit, float maxErrorPixels);

}  // namespace pf::gl
