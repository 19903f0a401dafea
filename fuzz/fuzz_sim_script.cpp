// libFuzzer target: the simulator's script parser on arbitrary text. Must
// never crash, overflow or hang, and must name the line of any fault.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "main/sim_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  sim::Script script;
  std::string error;
  if (!sim::parseScript(in, script, error) && error.rfind("line ", 0) != 0) __builtin_trap();
  return 0;
}
