// Tiny asset files written by the tests: .mqo models made of quads given
// in the game's (left-handed) world coordinates, and PNG pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/base/math.h"

namespace pf::test {

struct MqoMaterial {
  float r = 1, g = 1, b = 1, a = 1;
  float dif = 0.8f, amb = 0.6f, emi = 0.0f;
  std::string texture;  // file name beside the model, or empty
};

struct MqoQuad {
  Vec3 corners[4];     // any order around the quad
  Vec3 outward;        // the side that is the front face
  int material = 0;
  Vec2 uv[4];          // per corner as given
};

// Writes the model; corners are reordered to the format's clockwise-front
// winding for the given outward side, and Z is stored negated as the
// format wants.
bool writeMqo(const std::string& path, const std::vector<MqoMaterial>& materials,
              const std::vector<MqoQuad>& quads);

// An axis-aligned box centred on `centre`, faces outward, one material per
// face in the order -X, +X, -Y, +Y, -Z, +Z (clamped to the list).
std::vector<MqoQuad> boxQuads(Vec3 centre, float half, const std::vector<int>& faceMaterials);

// A quad facing the viewer at -Z (its outward side), x1 < x2, y1 < y2, at
// depth z, with uv (0,0) at the top-left corner.
MqoQuad frontQuad(float x1, float y1, float x2, float y2, float z, int material);

// RGBA pixels, rows top to bottom.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

}  // namespace pf::test
