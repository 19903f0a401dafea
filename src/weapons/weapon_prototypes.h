// The templates every enemy's weapon arrays are filled from, and the sounds
// all enemy weapons share. Loaded once per program (again after each enemy
// pool build, so a fresh platform never sees stale handles) and shared by
// every construction: the platform caches parsed files, and all per-record
// state is set right before it is used, so sharing behaves like reloading.
#pragma once

#include <cstdint>

#include "game/enemy_weapons.h"

namespace dv {

struct WeaponPrototypes {
  Missile missile;    // "model/Missile.mqo" + "model/target.mqo", inactive
  Bomb bomb;          // "model/Cannon.mqo", inactive
  NeedleMine needle;  // "model/mine.mqo" + "model/needle.mqo", inactive
};

// Shared by every missile: "sound/explode.mp3" at volume 5.
extern int32_t missileExplosionSound;
// Shared by every lobbed bomb: its own handle on "sound/explode.mp3", volume 10.
extern int32_t bombBurstSound;
// Shared by every needle mine: "sound/needle.mp3", volume 10.
extern int32_t needleTriggerSound;

// Loads the prototypes and the shared sounds on the first call after start-up
// or after forgetWeaponPrototypes(); later calls return the same records.
const WeaponPrototypes& weaponPrototypes();

// Marks the prototypes as not loaded; the enemy pool build calls it first.
void forgetWeaponPrototypes();

// A bomb prototype with a model instance of its own. A bomb's model is turned
// in the owner's update and only placed in the draw, so bombs of different
// owners must not share one instance.
Bomb bombPrototypeForNewOwner();

}  // namespace dv
