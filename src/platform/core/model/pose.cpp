/*
 * Poses a skeleton from a motion at a given time and skins a mesh frame with the result on the
 * CPU. bindTracks is run first, to pair each bone with a track by name; poseSkeleton then takes
 * that list. For each bound bone, evaluateTrack eases between the two keys around the time, using
 * bezierEase on curve bytes and slerp. poseSkeleton chains the local matrices parent first into
 * global ones, then into skinning matrices relative to the rest pose. skinFrame blends two of
 * those matrices per vertex.
 */
#include "platform/core/model/pose.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// Maps a curve byte to 0..1 by dividing by 127 and clamping. For example, 20 gives about 0.157,
// and anything from 127 up gives 1.
float curveValue(uint8_t b) { return std::clamp(float(b) / 127.0f, 0.0f, 1.0f); }

// Channel c (0 X, 1 Y, 2 Z, 3 rotation) read from its own row of the block,
// which stays right where other tools leave junk in row 0.
float easeChannel(const uint8_t* block, int c, float s) {
  // Each channel has its own 16-byte row, and the control points are the bytes at offsets 0, 4, 8
  // and 12 of that row. Channel 2 reads bytes 32, 36, 40 and 44.
  const uint8_t* row = block + 16 * c;
  return bezierEase(curveValue(row[0]), curveValue(row[4]), curveValue(row[8]), curveValue(row[12]), s);
}

// One coordinate of the Bezier curve from 0 to 1 with inner control values a and b. With a=0, b=1
// and u=0.5 it gives 0.375+0.125=0.5.
float cubic(float a, float b, float u) {
  const float v = 1.0f - u;
  return 3.0f * v * v * u * a + 3.0f * v * u * u * b + u * u * u;
}

// Counts each bone's depth by walking its parent chain until it reaches a negative index. A stable
// sort by depth then puts every parent before its children, and bones of equal depth keep their
// index order.
std::vector<int> parentFirstOrder(const ModelData& model) {
  const size_t n = model.bones.size();
  std::vector<int> depth(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (int p = model.bones[i].parent; p >= 0; p = model.bones[size_t(p)].parent) ++depth[i];
  std::vector<int> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return depth[size_t(a)] < depth[size_t(b)]; });
  return order;
}

// w weights a and 1-w weights b.
Vec3 blend(Vec3 a, Vec3 b, float w) { return a * w + b * (1.0f - w); }

}  // namespace

float bezierEase(float x1, float y1, float x2, float y2, float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  // With both control points on the diagonal, x(u) equals y(u), so the answer is s itself.
  if (x1 == y1 && x2 == y2) return s;
  // Newton from u = s, kept inside a shrinking bracket (bisection fallback).
  float lo = 0.0f, hi = 1.0f, u = s;
  for (int i = 0; i < 24; ++i) {
    const float f = cubic(x1, x2, u) - s;
    if (std::fabs(f) < 1e-6f) break;
    // With control x values in 0..1, x(u) rises with u, so the sign of f shows which side of the
    // root u lies on.
    if (f > 0.0f)
      hi = u;
    else
      lo = u;
    const float v = 1.0f - u;
    // This is the derivative of cubic(x1, x2, u) with respect to u.
    const float d = 3.0f * v * v * x1 + 6.0f * v * u * (x2 - x1) + 3.0f * u * u * (1.0f - x2);
    float next = d > 1e-6f ? u - f / d : 0.5f * (lo + hi);
    // A Newton step outside the bracket, or a NaN step, falls back to bisection.
    if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
    u = next;
  }
  return cubic(y1, y2, u);
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q give the same rotation, so flipping b makes the interpolation take the shorter arc.
  if (d < 0.0f) {
    d = -d;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa = 1.0f - t, wb = t;
  // Near-parallel inputs keep the linear weights, because dividing by a tiny sin would blow up.
  if (d < 0.9995f) {
    const float angle = playAcos(std::min(d, 1.0f));
    const float s = playSin(angle);
    wa = playSin(wa * angle) / s;
    wb = playSin(wb * angle) / s;
  }
  Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // A zero or NaN length falls back to the default Quat.
  if (!(len > 0.0f)) return Quat{};
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// clang-format off
Mat4 rotationOf(Quat q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 m;
  m.m[0][0] = 1 - 2 * (y * y + z * z); m.m[0][1] = 2 * (x * y + z * w);     m.m[0][2] = 2 * (x * z - y * w);
  m.m[1][0] = 2 * (x * y - z * w);     m.m[1][1] = 1 - 2 * (x * x + z * z); m.m[1][2] = 2 * (y * z + x * w);
  m.m[2][0] = 2 * (x * z + y * w);     m.m[2][1] = 2 * (y * z - x * w);     m.m[2][2] = 1 - 2 * (x * x + y * y);
  return m;
}
// clang-format on

void evaluateTrack(const BoneTrack& track, float time, Vec3& translation, Quat& rotation) {
  const std::vector<BoneKey>& keys = track.keys;
  if (keys.empty()) {
    translation = Vec3{};
    rotation = Quat{};
    return;
  }
  // Finds the first key whose frame is later than time.
  auto later = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const BoneKey& k) { return t < float(k.frame); });
  // Outside the keyed range the nearest end key is held. With keys at 0 and 10, time 10 finds no
  // later key and holds key 10.
  if (later == keys.begin() || later == keys.end()) {
    const BoneKey& k = later == keys.begin() ? keys.front() : keys.back();
    translation = k.translation;
    rotation = k.rotation;
    return;
  }
  const BoneKey& k1 = *(later - 1);
  const BoneKey& k2 = *later;  // its curves describe the way into it
  // Because k1.frame <= time < k2.frame, the denominator is positive. With keys at 10 and 20 and
  // time 12.5, s is 0.25.
  const float s = (time - float(k1.frame)) / (float(k2.frame) - float(k1.frame));
  const uint8_t* curves = k2.interpolation;
  const float rx = easeChannel(curves, 0, s), ry = easeChannel(curves, 1, s), rz = easeChannel(curves, 2, s);
  translation = {k1.translation.x + (k2.translation.x - k1.translation.x) * rx,
                 k1.translation.y + (k2.translation.y - k1.translation.y) * ry,
                 k1.translation.z + (k2.translation.z - k1.translation.z) * rz};
  rotation = slerp(k1.rotation, k2.rotation, easeChannel(curves, 3, s));
}

std::vector<int> bindTracks(const ModelData& model, const MotionData& motion) {
  std::vector<int> trackOfBone(model.bones.size(), -1);
  for (size_t b = 0; b < model.bones.size(); ++b) {
    // If several tracks match the same name, the last one wins.
    const std::string name = model.bones[b].rawName.substr(0, 15);
    for (size_t t = 0; t < motion.tracks.size(); ++t)
      if (motion.tracks[t].rawName == name) trackOfBone[b] = int(t);
  }
  return trackOfBone;
}

void poseSkeleton(const ModelData& model, const MotionData& motion, const std::vector<int>& trackOfBone,
                  float time, std::vector<Mat4>& skinning) {
  const size_t n = model.bones.size();
  std::vector<Mat4> global(n);
  // Bones without a track keep default move and turn, and so keep their rest offset.
  skinning.assign(n, Mat4{});
  for (int b : parentFirstOrder(model)) {
    const Bone& bone = model.bones[size_t(b)];
    Vec3 move;
    Quat turn;
    if (trackOfBone[size_t(b)] >= 0)
      evaluateTrack(motion.tracks[size_t(trackOfBone[size_t(b)])], time, move, turn);
    // A child is placed by its head relative to the parent's head, while a root uses its own head.
    const Vec3 offset = bone.parent >= 0 ? bone.head - model.bones[size_t(bone.parent)].head : bone.head;
    // Row vectors: rotate about the bone's head, move to its place in the
    // parent, then the parent's own pose.
    Mat4 local = multiply(rotationOf(turn), translation(offset + move));
    global[size_t(b)] = bone.parent >= 0 ? multiply(local, global[size_t(bone.parent)]) : local;
    // Moves the rest-pose vertex so the bone's head is at the origin before applying the posed
    // global matrix. A root with no key, an identity turn and head h gets T(-h)·T(h), which is the
    // identity.
    skinning[size_t(b)] = multiply(translation(-bone.head), global[size_t(b)]);
  }
}

void skinFrame(const MeshFrame& frame, const std::vector<Mat4>& skinning, std::vector<Vec3>& positions,
               std::vector<Vec3>& normals) {
  const size_t n = frame.positions.size();
  positions = frame.positions;
  normals.resize(n);
  for (size_t i = 0; i < n; ++i) normals[i] = i < frame.normals.size() ? frame.normals[i] : Vec3{0, 1, 0};
  // If not every vertex has a weight, or there are no matrices, the copy is returned unskinned.
  if (frame.skin.size() != n || skinning.empty()) return;
  for (size_t i = 0; i < n; ++i) {
    const SkinWeight& s = frame.skin[i];
    const Mat4& m0 = skinning[s.bone0];
    const Mat4& m1 = skinning[s.bone1];
    const Vec3 p = frame.positions[i], nrm = normals[i];
    // weight0 applies to bone0 and the rest to bone1. At 0.75, the result is three quarters bone0.
    positions[i] = blend(transform(p, m0), transform(p, m1), s.weight0);
    // The blended direction goes through normalizeOr together with the unskinned normal.
    normals[i] = normalizeOr(blend(transformDirection(nrm, m0), transformDirection(nrm, m1), s.weight0), nrm);
  }
}

}  // namespace pf
