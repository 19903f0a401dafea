// The mine-layer beetle's needle mines: lobbed to a spot 1000 to 2000 units
// from the tank, they lie there and, once the tank has come near, put out
// needles that hurt anyone in reach until the mine expires.
#pragma once

#include <cstdint>

#include "game/enemy_weapons.h"

namespace dv {

constexpr float NEEDLE_MINE_SPEED = 50.0f;
constexpr int32_t NEEDLE_MINE_LIFE = 200;
constexpr float NEEDLE_REACH = 300.0f;

// Throws a free record from `start`.
void launchNeedleMine(NeedleMine& mine, pf::Vec3 start);

// The update side: flight of a flying mine, the trigger of a lying one.
void updateNeedleMine(NeedleMine& mine);

// The draw side: the mine drawn, and for a lying mine the countdown, the
// needles' growth, their damage and the expiry.
void drawNeedleMine(NeedleMine& mine);

}  // namespace dv
