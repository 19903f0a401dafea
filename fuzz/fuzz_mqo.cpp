// libFuzzer target: the Metasequoia .mqo reader on arbitrary bytes, and the
// indices of whatever it accepts. Must never crash, hang or allocate more
// than the input can justify.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model_checks.h"
#include "platform/core/model/model_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::ModelData model;
  std::string error;
  if (pf::readMqo(data, size, model, error)) checkAcceptedModel(model);
  return 0;
}
