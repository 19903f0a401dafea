// The tank's two weapons as the rest of the tank sees them: the fire and bomb
// inputs run inside the driving update, the flights inside Player::update and
// the gas cloud inside Player::draw.
#pragma once

#include "player/player.h"

namespace dv {

// Fire input (left mouse button or Z): fires a shot every sixth held frame,
// every frame while rapid fire runs; drives the looping firing sound.
void updateFireInput(Player& player);

// Bomb input (right mouse button or X): one throw per press, 100 charge each.
void updateBombInput(Player& player);

// One frame of flight of an active shot: stage and enemy tests, then the step.
void updateShotFlight(PlayerShot& shot);

// One frame of flight of a flying bomb: stage test, proximity fuse, blast.
void updateBombFlight(PlayerBomb& bomb);

// One drawn frame of an exploding bomb's gas cloud; advances the cloud.
void drawExplosion(PlayerBomb& bomb);

}  // namespace dv
