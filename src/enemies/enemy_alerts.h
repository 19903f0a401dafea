// States, alerts and what the player's weapons do to an enemy. The weapons
// decide which enemy they reach; these functions apply the reaction.
#pragma once

#include <cstdint>

#include "game/enemy.h"
#include "game/world.h"

namespace dv {

// Changes the state together with the model's animation (animation number s).
// A dead enemy (state 4) is left untouched.
void setState(Enemy& enemy, int32_t s);

// First step of the enemy pass: every active idle enemy nearer to the tank
// than its alertRadius becomes alerted; an idle gas apple bursts harmlessly
// on the spot instead (hp 0, state 4).
void proximityAlert(World& world);

// The alarm of a hit enemy k: every active idle enemy within its alertRadius
// + extra of enemy k becomes alerted. One step only; it does not spread on.
void alertNeighbours(World& world, int k, float extra);

// A shot reaches enemy k: 1 point of damage and the hit sound (hitSound is
// played here, the shot does not play it again), alert, death below 1 hp
// with scoreValue credited to *scoreTarget (the shot's scoreTarget; may be
// null), and the neighbours' alarm with extra radius 1000.
void applyShotHit(World& world, int k, int32_t* scoreTarget);

// A bomb blast reaches enemy k: 10 points of damage, alert, death at 0 hp or
// below with scoreValue credited to *scoreTarget, and the neighbours' alarm.
// centreReached: the blast radius reached the enemy's position (a gas apple
// then dies whatever its hp); false: only its model surface was reached.
void applyBlastHit(World& world, int k, bool centreReached, int32_t* scoreTarget);

// The common death, in the first update that finds state 4: the quiet death
// sound, the loot roll, and the record switched off.
void playEnemyDeath(Enemy& enemy);

// Plays `sound` once from its start at a volume that falls off with the
// enemy's distance to the tank: (255 - d / 20) * 0.5 + bias, kept within
// 10..255; nothing beyond 5000 units.
void playPositional(const Enemy& enemy, int32_t sound, int32_t bias);

// The volume playPositional uses at distance d, or -1 beyond 5000.
int32_t positionalVolume(float d, int32_t bias);

}  // namespace dv
