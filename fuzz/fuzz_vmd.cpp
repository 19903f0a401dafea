// libFuzzer target: the .vmd motion reader on arbitrary bytes, then every
// track evaluated across its length. Must never crash, hang or allocate more
// than the input can justify.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/model/model_readers.h"
#include "platform/core/model/pose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::MotionData motion;
  std::string error;
  if (!pf::readVmd(data, size, motion, error)) return 0;
  pf::Vec3 translation;
  pf::Quat rotation;
  for (const pf::BoneTrack& track : motion.tracks)
    for (float t : {-1.0f, 0.5f, float(motion.lastFrame) * 0.37f, float(motion.lastFrame) + 1.0f})
      pf::evaluateTrack(track, t, translation, rotation);
  return 0;
}
