// The simulator's input timeline: a small line-based script turned into
// input events on the platform clock. See docs/simulator.md for the language.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace sim {

struct Script {
  std::vector<pf::InputEvent> events;  // in time order
  int64_t endTicks = 0;                // the time after the last command
};

// Parses a script; on a fault returns false with "line N: reason" in error.
bool parseScript(std::istream& in, Script& out, std::string& error);
bool loadScript(const std::string& path, Script& out, std::string& error);

// The key code of a key name ("Enter", "Up", "Q", "0x1C", ...), or -1.
int keyCodeByName(const std::string& name);

}  // namespace sim
