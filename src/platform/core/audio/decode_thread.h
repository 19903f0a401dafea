// One background thread for decoding sounds, so that loading and the mixer
// on the game thread never pay for a whole decode. Jobs run in the order
// they were given.
#pragma once

#include <functional>

namespace pf {

void runOnDecodeThread(std::function<void()> job);

}  // namespace pf
