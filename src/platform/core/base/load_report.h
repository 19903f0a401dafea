// Tells the player (and the packager) which asset could not be loaded and
// why. The game goes on without it as it always does; the message is only
// so that a missing table or a silent sound has a named cause.
#pragma once

#include <string>

namespace pf {

// One line on stderr per path for the whole run, however often it is asked for.
void reportLoadFailure(const std::string& path, const std::string& reason);

}  // namespace pf
