// The run at the tank shared by the chaser and the chasing gas apple.
#pragma once

#include "game/enemy.h"

namespace dv {

// Refreshes toPlayer; once in 301 frames a sudden turn (never away from the
// tank's side); then bends the heading a few degrees towards the tank at
// `speed`, faces the way it goes and moves.
void pursueTank(Enemy& enemy);

}  // namespace dv
