// The one rule by which anything hurts the tank.
#pragma once

#include "player/player.h"

namespace dv {

// A hit of `points`: acts only while the tank is not protected; it then costs
// `points` hit points and protects the tank for 3 x points frames. Hits during
// the protection do nothing and do not renew it. True when the hit counted.
bool applyDamage(Player& player, int points);

// The tank blinks while protected: hidden when the timer modulo 4 is 2 or 3.
bool tankShownAt(int invulnerableTimer);

}  // namespace dv
