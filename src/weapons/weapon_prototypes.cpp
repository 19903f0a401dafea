/*
 * Builds, once until forgotten, the inactive weapon records that enemy arrays are copied from,
 * loading their models and the three shared weapon sounds along the way. The make functions set
 * the bomb and needle sound globals as a side effect. forgetWeaponPrototypes also drops the
 * missile and bomb explosion models, so those are loaded again on next use.
 */
#include "weapons/weapon_prototypes.h"

#include "platform/platform.h"
#include "weapons/lobbed_bombs.h"
#include "weapons/missiles.h"

namespace dv {

int32_t missileExplosionSound = -1;
int32_t bombBurstSound = -1;
int32_t needleTriggerSound = -1;

namespace {

WeaponPrototypes prototypes;
bool loaded = false;

Missile makeMissilePrototype() {
  Missile m;
  m.active = false;
  m.exploding = false;
  m.model = pf::loadModel("model/Missile.mqo");
  m.markerModel = pf::loadModel("model/target.mqo");
  return m;
}

Bomb makeBombPrototype() {
  Bomb b;
  b.active = false;
  b.bursting = false;
  b.model = pf::loadModel("model/Cannon.mqo");
  bombBurstSound = pf::loadSound("sound/explode.mp3");
  pf::setSoundVolume(bombBurstSound, 10);
  return b;
}

NeedleMine makeNeedlePrototype() {
  NeedleMine n;
  n.active = false;
  n.mineModel = pf::loadModel("model/mine.mqo");
  n.needleModel = pf::loadModel("model/needle.mqo");
  needleTriggerSound = pf::loadSound("sound/needle.mp3");
  pf::setSoundVolume(needleTriggerSound, 10);
  return n;
}

}  // namespace

const WeaponPrototypes& weaponPrototypes() {
  if (!loaded) {
    missileExplosionSound = pf::loadSound("sound/explode.mp3");
    pf::setSoundVolume(missileExplosionSound, 5);
    prototypes.missile = makeMissilePrototype();
    prototypes.bomb = makeBombPrototype();
    prototypes.needle = makeNeedlePrototype();
    loaded = true;
  }
  return prototypes;
}

void forgetWeaponPrototypes() {
  loaded = false;
  forgetMissileExplosion();
  forgetBombBurst();
}

// The copy takes its flags from the prototype; only its model handle is replaced, by a new
// loadModel call.
Bomb bombPrototypeForNewOwner() {
  Bomb b = weaponPrototypes().bomb;
  b.model = pf::loadModel("model/Cannon.mqo");
  return b;
}

}  // namespace dv
