// The head-up display drawn over every frame of play.
#pragma once

#include <cstdint>
#include <string>

namespace dv {

// Score, remaining time, bomb charge, hit points, jump energy and the
// crosshair, into the current draw target, over dark plates that keep them
// readable on any backdrop. Reads game() and player().
void drawHud();

// Only the plates drawHud draws first: what the HUD is seen against (tests
// measure its contrast).
void drawHudPlates();

// The remaining-time label for a game clock: "Time 5:00" down to
// "Time 0:01", then "Time  0:00" from frame 17999 on.
std::string hudTimeText(int32_t frameClock);

}  // namespace dv
