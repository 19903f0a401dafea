// libFuzzer target: the .pmd model reader on arbitrary bytes, then the
// indices, posing and skinning of whatever it accepted. Must never crash,
// hang or allocate more than the input can justify.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model_checks.h"
#include "platform/core/model/model_readers.h"
#include "platform/core/model/pose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::ModelData model;
  std::string error;
  if (!pf::readPmd(data, size, model, error)) return 0;
  checkAcceptedModel(model);
  const pf::MotionData still;
  std::vector<pf::Mat4> skinning;
  pf::poseSkeleton(model, still, pf::bindTracks(model, still), 0.0f, skinning);
  std::vector<pf::Vec3> positions, normals;
  for (const pf::MeshFrame& frame : model.frames) pf::skinFrame(frame, skinning, positions, normals);
  return 0;
}
