// The body draw of the types that stand on their feet: the model placed at
// position lowered by height, its collision data refreshed where the weapons
// test the model, then drawn.
#pragma once

#include "game/enemy.h"

namespace dv {

// Nothing for an inactive record.
void drawLoweredBody(Enemy& enemy);

}  // namespace dv
