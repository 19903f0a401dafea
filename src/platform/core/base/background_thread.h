// One background thread for decoding media, so that loading and the mixer
// on the game thread never pay for a whole decode. Jobs run one at a time,
// in the order they were given.
#pragma once

#include <functional>

namespace pf {

void runInBackground(std::function<void()> job);

}  // namespace pf
