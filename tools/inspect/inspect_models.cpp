/*
 * Prints summaries of model and motion files: each printer fills a data structure through the
 * matching pf reader, reports a load error to stderr and returns false, or otherwise prints counts
 * and details line by line. Models list frames, materials and bounds, plus bones and skinning
 * counts only for .pmd files; motions list tracks with their key counts and frame ranges.
 */
#include <cstdio>

#include "inspect.h"
#include "platform/core/model/model_readers.h"

namespace inspect {

namespace {

// The label is printed directly before the parentheses, so "" and " .. " give "(a, b, c) .. (d, e,
// f)".
void printVec(const char* label, pf::Vec3 v) { std::printf("%s(%g, %g, %g)", label, v.x, v.y, v.z); }

void printBones(const pf::ModelData& model) {
  // weighted counts every skin entry over all frames; blended counts only entries with two
  // distinct bones and weight0 strictly between 0 and 1, so weight0 1.0 counts as one bone.
  size_t blended = 0, weighted = 0;
  for (const pf::MeshFrame& f : model.frames) {
    weighted += f.skin.size();
    for (const pf::SkinWeight& s : f.skin)
      if (s.bone0 != s.bone1 && s.weight0 > 0.0f && s.weight0 < 1.0f) ++blended;
  }
  std::printf("  bones: %zu; skinned vertices: %zu (%zu blended between two bones)\n", model.bones.size(),
              weighted, blended);
  for (size_t b = 0; b < model.bones.size(); ++b)
    std::printf("    bone %zu \"%s\" parent %d head (%g, %g, %g)\n", b, model.bones[b].name.c_str(),
                model.bones[b].parent, model.bones[b].head.x, model.bones[b].head.y, model.bones[b].head.z);
}

}  // namespace

bool printModel(const std::string& path) {
  pf::ModelData model;
  std::string error;
  if (!pf::readModelFile(path, model, error)) {
    std::fprintf(stderr, "%s: error: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("%s: %zu frame(s), %zu material(s), bounds ", path.c_str(), model.frames.size(),
              model.materials.size());
  printVec("", model.boundsMin);
  printVec(" .. ", model.boundsMax);
  std::printf("\n");
  for (size_t f = 0; f < model.frames.size(); ++f)
    std::printf("  frame %zu \"%s\": %zu vertices, %zu triangles\n", f, model.frames[f].name.c_str(),
                model.frames[f].positions.size(), model.frames[f].triangles.size());
  for (size_t m = 0; m < model.materials.size(); ++m) {
    const pf::Material& mat = model.materials[m];
    // With an empty texture name, all three trailing %s print nothing, so no quotes appear.
    std::printf("  material %zu \"%s\": diffuse (%.3f, %.3f, %.3f, %.3f)%s%s%s\n", m, mat.name.c_str(),
                mat.diffuse[0], mat.diffuse[1], mat.diffuse[2], mat.diffuse[3],
                mat.texture.empty() ? "" : " texture \"", mat.texture.c_str(),
                mat.texture.empty() ? "" : "\"");
  }
  // Bone data is printed only for .pmd files.
  if (pf::hasExtension(path, ".pmd")) printBones(model);
  return true;
}

bool printMotion(const std::string& path) {
  pf::MotionData motion;
  std::string error;
  if (!pf::readMotionFile(path, motion, error)) {
    std::fprintf(stderr, "%s: error: %s\n", path.c_str(), error.c_str());
    return false;
  }
  size_t keys = 0;
  for (const pf::BoneTrack& t : motion.tracks) keys += t.keys.size();
  // lastFrame is turned into seconds at 30 frames per second, so 90 frames print as 3.00 s.
  std::printf("%s: %zu track(s), %zu key frame(s), total time %u frames (%.2f s)\n", path.c_str(),
              motion.tracks.size(), keys, motion.lastFrame, double(motion.lastFrame) / 30.0);
  for (const pf::BoneTrack& t : motion.tracks)
    std::printf("  track \"%s\": %zu keys, frames %u..%u\n", t.bone.c_str(), t.keys.size(),
                t.keys.empty() ? 0u : t.keys.front().frame, t.keys.empty() ? 0u : t.keys.back().frame);
  return true;
}

}  // namespace inspect
