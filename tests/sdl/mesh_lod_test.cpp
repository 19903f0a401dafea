// Levels of detail: coarser meshes that keep every material where it was,
// and the choice of level by the error's size on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/gl/mesh_lod.h"

namespace pf::gl {
namespace {

// A UV sphere whose every fourth column is a second material, like the
// orange's segment lines. Vertices are per material, as the mesh cache
// makes them: where the materials meet, two vertices share a position.
struct StripedSphere {
  // Three floats per vertex: x, y, z.
  std::vector<float> positions;
  std::vector<uint32_t> indices;
  std::vector<LodRun> runs;
  // One entry per vertex: the run (0 or 1) of the material it was made for.
  std::vector<uint32_t> vertexRun;

  StripedSphere(int bands, int columns, float radius) {
    std::vector<uint32_t> byRun[2];
    auto vertex = [&](int band, int column, uint32_t run) {
      // theta runs from 0 at band 0 (y = radius, the top pole) to pi at band `bands` (the bottom
      // pole).
      const float theta = 3.14159265f * float(band) / float(bands);
      const float phi = 6.2831853f * float(column % columns) / float(columns);
      positions.insert(positions.end(), {radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                                         radius * std::sin(theta) * std::sin(phi)});
      vertexRun.push_back(run);
      return uint32_t(vertexRun.size() - 1);
    };
    // One vertex per (band, column, material), made on first use.
    std::vector<int64_t> made(size_t((bands + 1) * columns * 2), -1);
    auto at = [&](int band, int column, uint32_t run) {
      // column % columns maps column `columns` back to 0, so the last column reuses the first
      // column's vertices and the seam closes.
      int64_t& slot = made[size_t((band * columns + column % columns) * 2 + int(run))];
      if (slot < 0) slot = vertex(band, column, run);
      return uint32_t(slot);
    };
    for (int b = 0; b < bands; ++b)
      for (int c = 0; c < columns; ++c) {
        // Columns 0, 4, 8, … go to run 1; with 32 columns that is 8 columns, and the other 24 go
        // to run 0.
        const uint32_t run = c % 4 == 0 ? 1 : 0;
        // Each cell (b, c) becomes the triangles a-bb-cc and a-cc-d. A cell takes the corner
        // vertices of its own material, so at a material border two vertices share a position.
        const uint32_t a = at(b, c, run), bb = at(b + 1, c, run), cc = at(b + 1, c + 1, run), d = at(b, c + 1, run);
        byRun[run].insert(byRun[run].end(), {a, bb, cc, a, cc, d});
      }
    // Run 0's indices come first, then run 1's, each run starting where the one before it ended.
    for (const auto& list : byRun) {
      runs.push_back({uint32_t(indices.size()), uint32_t(list.size())});
      indices.insert(indices.end(), list.begin(), list.end());
    }
  }
};

// 12 bands × 32 columns × 2 triangles gives 768 triangles, which is 2304 indices.
TEST(MeshLod, CoarserLevelsKeepEachTriangleInItsMaterialsRun) {
  const StripedSphere sphere(12, 32, 100.0f);
  const std::vector<LodLevel> levels = buildLods(sphere.positions, sphere.indices, sphere.runs, sphere.vertexRun);
  ASSERT_GE(levels.size(), 3u) << "a 768-triangle sphere should simplify well";
  size_t previous = sphere.indices.size();
  float previousError = 0;
  for (const LodLevel& level : levels) {
    // Each level must stay under four fifths of the index count of the level before it, not of the
    // full mesh.
    EXPECT_LT(level.indices.size(), previous * 4 / 5) << "every level saves a good share";
    EXPECT_GE(level.error, previousError);
    EXPECT_LT(level.error, 100.0f);
    ASSERT_EQ(level.runs.size(), sphere.runs.size());
    size_t covered = 0;
    for (size_t r = 0; r < level.runs.size(); ++r) {
      const LodRun& run = level.runs[r];
      EXPECT_EQ(run.first, covered) << "runs follow each other in the full mesh's order";
      EXPECT_EQ(run.count % 3, 0u);
      EXPECT_GT(run.count, 0u) << "no material vanishes";
      for (uint32_t i = run.first; i < run.first + run.count; ++i) {
        ASSERT_LT(level.indices[i], sphere.vertexRun.size());
        // Every index in run r must point at a vertex made for material r, so simplifying never
        // pulls a triangle onto the other material's vertices.
        EXPECT_EQ(sphere.vertexRun[level.indices[i]], r);
      }
      covered += run.count;
    }
    EXPECT_EQ(covered, level.indices.size());
    previous = level.indices.size();
    previousError = level.error;
  }
}

TEST(MeshLod, SmallOrEmptyMeshesHaveNoCoarserLevel) {
  // 3 × 8 × 2 = 48 triangles: too small to produce any coarser level.
  const StripedSphere small(3, 8, 100.0f);  // 48 triangles
  EXPECT_TRUE(buildLods(small.positions, small.indices, small.runs, small.vertexRun).empty());
  EXPECT_TRUE(buildLods({}, {}, {}, {}).empty());
  const StripedSphere sphere(12, 32, 100.0f);
  std::vector<uint32_t> mismatched = sphere.vertexRun;
  mismatched.pop_back();
  // A vertexRun one entry short of the vertex count makes buildLods return no levels.
  EXPECT_TRUE(buildLods(sphere.positions, sphere.indices, sphere.runs, mismatched).empty());
}

TEST(MeshLod, TheCoarsestLevelWithinTheErrorBudgetIsChosen) {
  const std::vector<float> errors = {0, 2, 5, 15};
  struct Case {
    float pixelsPerUnit;
    int level;
  } cases[] = {{10, 0}, {0.5f, 1}, {0.4f, 1}, {0.2f, 2}, {0.0667f, 2}, {0.066f, 3}, {0.0f, 3}};
  for (const Case& c : cases) EXPECT_EQ(chooseLod(errors, c.pixelsPerUnit, 1.0f), c.level) << c.pixelsPerUnit;
  // A list holding only the full mesh's error gives level 0, even at zero scale.
  EXPECT_EQ(chooseLod({0}, 0.0f, 1.0f), 0);
}

}  // namespace
}  // namespace pf::gl
