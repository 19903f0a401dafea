// Posing a .pmd skeleton from a motion and skinning its mesh on the CPU.
// Forward kinematics only: IK chains and the special bone types are not
// solved, so a motion shows as its keys rotate and move the bones.
#pragma once

#include <vector>

#include "platform/core/model/model_data.h"

namespace pf {

// 0..1 easing of one channel: the cubic Bezier from (0,0) to (1,1) with
// control points (x1,y1), (x2,y2) in 0..1, evaluated where its x equals s.
float bezierEase(float x1, float y1, float x2, float y2, float s);

Quat slerp(Quat a, Quat b, float t);  // shorter arc
Mat4 rotationOf(Quat q);              // row-vector convention

// Translation and rotation of a track at `time` (motion frames, fractional
// allowed; clamped to the first and last key).
void evaluateTrack(const BoneTrack& track, float time, Vec3& translation, Quat& rotation);

// For each bone of `model`, the index of the motion's track that drives it,
// or -1. Names match on their raw bytes, the bone's cut to 15 like a motion's.
std::vector<int> bindTracks(const ModelData& model, const MotionData& motion);

// Skinning matrices (rest model space -> posed model space) of every bone.
void poseSkeleton(const ModelData& model, const MotionData& motion, const std::vector<int>& trackOfBone,
                  float time, std::vector<Mat4>& skinning);

// Two-bone linear blend of one frame; a frame without weights is copied.
void skinFrame(const MeshFrame& frame, const std::vector<Mat4>& skinning, std::vector<Vec3>& positions,
               std::vector<Vec3>& normals);

}  // namespace pf
