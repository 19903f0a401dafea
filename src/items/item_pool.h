// The item pool: 51 records of each kind 0..8, built once at start-up, and
// the drops of dying enemies.
#pragma once

#include <cstdint>

#include "game/enemy.h"
#include "game/item.h"
#include "game/world.h"

namespace dv {

constexpr int ITEMS_PER_KIND = 51;

// Shared pickup sound "sound/item.mp3" (volume 10), loaded with the first record.
extern int32_t itemPickupSound;

// Appends 51 records of each kind, kinds in ascending order (459 in all),
// each with its own model instance scaled by 0.6.
void buildItemPool(World& world);

// Activates the free record of `kind` with the highest index at (x, y + 30, z)
// for 1500 frames; nothing when all records of the kind are in use.
void spawnItem(World& world, int32_t kind, float x, float y, float z);

// Called once by a dying enemy (types 1, 2, 3, 5, 6): always draws one random
// integer 0..19, then drops the kind its type's table gives, if any.
void dropEnemyLoot(const Enemy& enemy);

// The item kind a roll r (0..19) gives for an enemy type; -1 for no item.
int32_t lootKindFor(int32_t enemyType, int r);

// One frame of an item: pickup within 150 of the tank, spin, lifetime.
void updateItem(Item& item);
// Draws an active item unless it is in the blink-off frames of its last 500.
void drawItem(Item& item);

}  // namespace dv
