#include "platform/gl/mesh_lod.h"

#include <meshoptimizer.h>

#include <algorithm>

namespace pf::gl {

namespace {

// Each level aims at this share of the one before; a level that saves less
// than kWorthwhile of its triangles ends the chain.
constexpr float kStep = 0.6f;
constexpr float kWorthwhile = 0.2f;
constexpr size_t kMaxLevels = 6;
// Below this a mesh is cheap already.
constexpr size_t kMinTriangles = 64;
// Any error is allowed here: a level is only chosen where its error covers
// under a pixel.
constexpr float kAnyError = 1.0f;

}  // namespace

std::vector<LodLevel> buildLods(const std::vector<float>& positions, const std::vector<uint32_t>& indices,
                                const std::vector<LodRun>& runs, const std::vector<uint32_t>& vertexRun) {
  std::vector<LodLevel> levels;
  const size_t vertexCount = positions.size() / 3;
  if (indices.size() / 3 < kMinTriangles || vertexCount == 0 || vertexRun.size() != vertexCount) return levels;
  const float scale = meshopt_simplifyScale(positions.data(), vertexCount, sizeof(float) * 3);

  // The whole mesh at once, so the simplifier sees across materials; each
  // level is made from the full mesh, so its error is measured against what
  // the player would otherwise see.
  float share = 1.0f;
  size_t previousCount = indices.size();
  std::vector<uint32_t> out(indices.size());
  std::vector<std::vector<uint32_t>> perRun(runs.size());
  while (levels.size() < kMaxLevels) {
    share *= kStep;
    const size_t target = std::max<size_t>(3, size_t(float(indices.size() / 3) * share) * 3);
    float error = 0;
    const size_t kept = meshopt_simplify(out.data(), indices.data(), indices.size(), positions.data(), vertexCount,
                                         sizeof(float) * 3, target, kAnyError, 0, &error);
    if (kept == 0 || float(kept) > float(previousCount) * (1.0f - kWorthwhile)) break;
    previousCount = kept;
    for (auto& run : perRun) run.clear();
    for (size_t t = 0; t < kept; t += 3) {
      const uint32_t run = vertexRun[out[t]];
      if (run < perRun.size()) perRun[run].insert(perRun[run].end(), out.begin() + long(t), out.begin() + long(t + 3));
    }
    LodLevel level;
    level.error = error * scale;
    if (!levels.empty()) level.error = std::max(level.error, levels.back().error);
    for (const auto& run : perRun) {
      level.runs.push_back({uint32_t(level.indices.size()), uint32_t(run.size())});
      level.indices.insert(level.indices.end(), run.begin(), run.end());
    }
    levels.push_back(std::move(level));
  }
  return levels;
}

int chooseLod(const std::vector<float>& errors, float pixelsPerUnit, float maxErrorPixels) {
  int chosen = 0;
  for (size_t i = 1; i < errors.size(); ++i)
    if (errors[i] * pixelsPerUnit <= maxErrorPixels) chosen = int(i);
  return chosen;
}

}  // namespace pf::gl
