// The tank's gun: the fire input, the launch of one shot, its flight and the
// choice of the enemy it reaches. The tank's frame calls these through
// weapon_inputs.h; tests call them directly.
#pragma once

#include <cstdint>

#include "player/player.h"

namespace dv {

// Held frames between two shots of a burst without rapid fire.
constexpr int32_t FIRE_INTERVAL = 6;
// The looping firing sound is restarted from its beginning once it has run
// for more than this many held frames.
constexpr int32_t SHOOT_SOUND_RESTART = 110;
// A shot ignores enemies farther than this from it along x alone.
constexpr float SHOT_X_CUTOFF = 3000.0f;

// Module state of the fire input. Both start at 0 and live for the whole
// run: a game reset leaves them.
extern int32_t fireCooldown;     // frames since the last shot of the burst
extern int32_t shootSoundTimer;  // held frames the firing sound has run
void resetFireInput();           // back to the start-up values (tests)

// One frame of the fire input (left mouse button or Z).
void updateFireInput(Player& player);

// Launches `shot` from `muzzle` along the unit `direction`; in the
// third-person view (viewMode 1) the muzzle is 30 lower. Turns the model
// every shot shares along the horizontal flight.
void fire(PlayerShot& shot, int32_t viewMode, pf::Vec3 muzzle, pf::Vec3 direction);

// One frame of flight of an active shot: the step is cut short at the stage,
// the enemies along it are tested, then the shot moves. A stage hit ends it.
void updateFlight(PlayerShot& shot);

// The enemy test of one step from the shot's position to `end`: at most one
// enemy is hit (see shots.cpp for the choice); the hit ends the shot.
void hitEnemies(PlayerShot& shot, pf::Vec3 end);

}  // namespace dv
