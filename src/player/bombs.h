// The tank's bombs: the throw input, the flight with its proximity fuse, the
// blast and the gas cloud it leaves. The tank's frame calls these through
// weapon_inputs.h; tests call them directly.
#pragma once

#include <cstdint>

#include "player/player.h"

namespace dv {

constexpr int32_t BOMB_COST = 100;          // of the bombCharge gauge
// Records 0..28 are thrown; the last record of the pool never is.
constexpr int BOMB_THROWABLE = BOMB_POOL_SIZE - 1;
constexpr float BOMB_X_CUTOFF = 3000.0f;    // plus blastRadius: enemies farther along x are skipped
constexpr float CLOUD_WAIT_RANGE = 5000.0f; // a cloud farther from the tank waits
constexpr int32_t CLOUD_FRAMES = 17;

// Module state of the bomb input: set while the input is held after a press.
// Starts false and lives for the whole run: a game reset leaves it.
extern bool bombLatch;
void resetBombLatch();  // back to the start-up value (tests)

// One frame of the bomb input (right mouse button or X): one throw per press.
void updateBombInput(Player& player);

// One frame of flight of a flying bomb: stage test, proximity fuse, and the
// blast when it goes off; the bomb then moves to the step's end.
void updateFlight(PlayerBomb& bomb);

// The blast at the bomb's position: 10 points to every enemy whose centre
// lies within blastRadius, or (model-tested enemies) whose model surface does.
void blast(PlayerBomb& bomb);

// One drawn frame of an exploding bomb's gas cloud: the blast sound on its
// first frame, then cloud frames 1..17; a cloud farther than 5000 from the
// tank waits at frame 0.
void drawExplosion(PlayerBomb& bomb);

// The volume of the first blast sound at distance d from the tank.
int32_t blastVolume(float d);

}  // namespace dv
