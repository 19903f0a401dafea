// Steering shared by the enemies that attack from a distance (missile tank,
// bomber beetle, mine-layer beetle).
#pragma once

#include "game/enemy.h"

namespace dv {

// The idle random walk: a unit lattice step added to the velocity (its
// length is never limited), the move, then the turn to the direction of travel.
void roam(Enemy& enemy);

// The beetles keep about 3000 units from the tank.
enum class StandOff { CloseIn, Hold, BackAway };

// Sets the beetle's velocity for its band of distance to the tank: closing
// in at full speed beyond 3100, coasting to a halt from 2900 to 3100
// (inclusive), backing away from the tank at half speed below 2900.
// Returns the band; the facing is each type's own.
StandOff steerAtStandOff(Enemy& enemy);

}  // namespace dv
