// The per-type hooks the enemy pass switches into. Every update is called for
// every record of its type, active or not; chasers and oranges are drawn by
// the pass itself.
#pragma once

#include "game/enemy.h"

namespace dv {

void updateChaser(Enemy& enemy);        // type 1
void updateGasApple(Enemy& enemy);      // type 2
void updateMissileTank(Enemy& enemy);   // type 3
void updateOrange(Enemy& enemy);        // type 4
void updateBomberBeetle(Enemy& enemy);  // type 5
void updateMineLayer(Enemy& enemy);     // type 6

void drawGasApple(Enemy& enemy);
void drawMissileTank(Enemy& enemy);
void drawBomberBeetle(Enemy& enemy);
void drawMineLayer(Enemy& enemy);

// The mine-layers' shared count of the mines of the current burst. It lives
// as long as the program: a new game does not restart it.
int32_t mineBurstCounter();
void setMineBurstCounter(int32_t count);  // tests, and a replay's start

}  // namespace dv
