/*
 * Builds enemy records by type, loading each type's models, sounds and weapon slots, and later
 * re-initialises them. resetEnemy at a game start leaves a record inactive and clears its scratch
 * and weapon flags; spawnEnemy makes it active and adds the hard-mode changes. Both start from
 * clearMotion and then set the per-type hp, timers and models, while makeEnemy takes the rest from
 * STARTING_VALUES. The orange model lives in file-level state that makeEnemy fills on its first
 * call after markOrangeModelUnloaded.
 */
#include "enemies/enemy_factory.h"

#include <cstdio>

#include "enemies/enemy_movement.h"
#include "game/access.h"
#include "game/game.h"
#include "weapons/weapon_prototypes.h"

namespace dv {

namespace {

// Loaded by the first makeEnemy after the flag is cleared, whatever that record's type, and handed
// to every type-4 record.
int32_t orangeModel = -1;
bool orangeModelLoaded = false;

const pf::Vec3 DROP_POINT{0, 1000, 0};

struct StartingValues {
  int32_t scoreValue, hp, speed, contactDamage, radius, height, alertRadius;
  bool modelHitTest, animated;
};

// Indexed by type; chasers take score, speed and damage from their variant.
constexpr StartingValues STARTING_VALUES[7] = {
    {0, 0, 0, 0, 0, 0, 0, false, false},
    {100, 2, 12, 1, 40, 50, 500, true, false},
    {200, 120, 30, 0, 64, 73, 400, false, true},
    {300, 15, 20, 0, 58, 73, 500, true, false},
    {0, 10000, 15, 20, 100, 105, 500, false, false},
    {300, 20, 20, 0, 58, 73, 1000, true, false},
    {300, 20, 20, 0, 58, 68, 1000, true, false},
};

void setStartingValues(Enemy& e) {
  // The table is indexed by type directly, so type must lie in 0..6. Row 0 sets every value to
  // zero.
  const StartingValues& v = STARTING_VALUES[e.type];
  e.scoreValue = v.scoreValue;
  e.hp = v.hp;
  e.speed = v.speed;
  e.contactDamage = v.contactDamage;
  e.radius = v.radius;
  e.height = v.height;
  e.alertRadius = v.alertRadius;
  e.modelHitTest = v.modelHitTest;
  e.animated = v.animated;
}

// One of three chasers, each with probability 1/3: green, blue (fast), red
// (hits hard).
void pickChaserVariant(Enemy& e) {
  // Overrides the score, speed and damage just taken from the table. The hp line below puts a
  // chaser back to 2 on every reset or spawn.
  switch (pf::randomInt(2)) {
    case 0:
      e.model = e.variantModelG, e.scoreValue = 100, e.speed = 12, e.contactDamage = 1;
      break;
    case 1:
      e.model = e.variantModelB, e.scoreValue = 200, e.speed = 24, e.contactDamage = 1;
      break;
    default:
      e.model = e.variantModelR, e.scoreValue = 400, e.speed = 12, e.contactDamage = 3;
      break;
  }
  e.hp = 2;
}

void restartAppleAnimation(Enemy& e) {
  pf::detachAnimation(e.model, 0);
  e.animAttachment = pf::attachAnimation(e.model, 0);
  e.animIndex = 0;
  e.animLength = int32_t(pf::animationTotalTime(e.model, e.animAttachment) * 1000.0f);
}

int32_t loadForHitTests(const char* path, int div) {
  const int32_t model = pf::loadModel(path);
  pf::setupCollision(model, 0, div, 3, div);
  return model;
}

void buildChaser(Enemy& e) {
  setStartingValues(e);
  e.velocity = randomHorizontal(10);
  // All three variants are loaded and given collision data here, so a later pick only switches
  // e.model and loads nothing.
  e.variantModelG = pf::loadModel("model/g_00.mqo");
  e.variantModelB = pf::loadModel("model/b_00.mqo");
  e.variantModelR = pf::loadModel("model/r_00.mqo");
  for (int32_t m : {e.variantModelG, e.variantModelB, e.variantModelR}) pf::setupCollision(m, 0, 3, 3, 3);
  pickChaserVariant(e);
}

void buildGasApple(Enemy& e) {
  setStartingValues(e);
  e.model = pf::loadModel("model/apple.pmd");
  for (int i = 0; i < 18; ++i) {
    char path[32];
    // Gives model/c_gass01.mqo through model/c_gass18.mqo; the 32-byte buffer holds the longest
    // name.
    std::snprintf(path, sizeof path, "model/c_gass%02d.mqo", i + 1);
    e.gasModels[size_t(i)] = pf::loadModel(path);
  }
  pf::setModelScale(e.model, {20, 20, 20});
  e.animAttachment = pf::attachAnimation(e.model, 0);
  e.animIndex = 0;
  e.animLength = int32_t(pf::animationTotalTime(e.model, e.animAttachment) * 1000.0f);
}

void buildMissileTank(Enemy& e, const WeaponPrototypes& weapons) {
  setStartingValues(e);
  e.attackTimer = 1;
  // The closed model is the one in use after building, reset and spawn. The open one gets the same
  // collision setup, so either can be swapped in as e.model.
  e.closedModel = loadForHitTests("model/MissileTank.mqo", 5);
  e.model = e.closedModel;
  e.openModel = pf::loadModel("model/MissileTankOpen.mqo");
  e.weaponSound = pf::loadSound("sound/missile.mp3");
  pf::setSoundVolume(e.weaponSound, 8);
  pf::setupCollision(e.openModel, 0, 5, 3, 5);
  // Thirty copies of the shared missile prototype, one for each slot.
  e.missiles.assign(MISSILES_PER_TANK, weapons.missile);
}

void buildBomberBeetle(Enemy& e) {
  setStartingValues(e);
  e.attackTimer = 1;
  e.model = loadForHitTests("model/kabutan.mqo", 5);
  e.bombs.assign(BOMBS_PER_BEETLE, bombPrototypeForNewOwner());
  e.weaponSound = pf::loadSound("sound/bomb.mp3");
}

void buildMineLayer(Enemy& e, const WeaponPrototypes& weapons) {
  setStartingValues(e);
  e.attackTimer = 1;
  e.model = loadForHitTests("model/F_kabutan.mqo", 5);
  e.needles.assign(NEEDLES_PER_BEETLE, weapons.needle);
  e.weaponSound = pf::loadSound("sound/bomb.mp3");
}

// The fields a reset and a spawn set for every type alike.
void clearMotion(Enemy& e) {
  e.verticalSpeed = 0;
  e.state = STATE_IDLE;
  e.toPlayer = {0, 0, 0};
  e.velocity = {0, 0, 0};
  // Every type starts at the drop point (0, 1000, 0). Reset and spawn then move an orange back to
  // the origin.
  e.position = DROP_POINT;
  e.animClock = 0;
  e.animAttachment = 0;
}

}  // namespace

int32_t sharedOrangeModel() { return orangeModel; }

void markOrangeModelUnloaded() { orangeModelLoaded = false; }

Enemy makeEnemy(int type, pf::Vec3 position) {
  Enemy e;
  // Runs before the type switch, so a type-4 record built after markOrangeModelUnloaded gets the
  // freshly loaded model.
  if (!orangeModelLoaded) {
    orangeModel = pf::loadModel("model/orange.mqo");
    orangeModelLoaded = true;
  }
  e.position = position;
  e.type = type;
  e.verticalSpeed = 0;
  e.toPlayer = {0, 0, 0};
  e.velocity = {0, 0, 0};
  e.active = false;
  e.state = STATE_IDLE;
  e.animClock = 0;
  e.animAttachment = 0;
  // Every construction builds the weapon prototypes, whatever its type; they
  // are loaded once and shared.
  const WeaponPrototypes& weapons = weaponPrototypes();
  switch (type) {
    case 1: buildChaser(e); break;
    case 2: buildGasApple(e); break;
    case 3: buildMissileTank(e, weapons); break;
    case 4:
      e.model = orangeModel;
      setStartingValues(e);
      break;
    case 5: buildBomberBeetle(e); break;
    case 6: buildMineLayer(e, weapons); break;
    default: break;
  }
  HitSphere sphere;
  sphere.center = e.position;
  sphere.radius = e.radius;
  // An orange's sphere sits on its position; the others are raised by height. For example, a
  // chaser's radius-40 sphere is centred 50 units up.
  sphere.offset = type == 4 ? pf::Vec3{0, 0, 0} : pf::Vec3{0, float(e.height), 0};
  e.hitSpheres.push_back(sphere);
  return e;
}

void resetEnemy(Enemy& e) {
  e.active = false;
  clearMotion(e);
  // The scratch of the movement step and the animation number are written
  // before anything reads them; cleared, a game shows no leftovers of the
  // last one (as the first game of a run shows none).
  e.probePosition = e.slide = e.requestedMove = {0, 0, 0};
  e.slideDepth = 0;
  e.sphereHits.clear();
  e.groundHit = e.ceilingHit = pf::CollisionHit{};
  e.animIndex = 0;
  switch (e.type) {
    case 1:
      // pickChaserVariant also sets hp back to 2, so this case needs no hp line.
      pickChaserVariant(e);
      e.velocity = randomHorizontal(10);
      break;
    case 2:
      // The normal-mode value. spawnEnemy gives 180 in hard mode.
      e.hp = 120;
      restartAppleAnimation(e);
      break;
    case 3:
      e.attackTimer = 1;
      e.model = e.closedModel;
      e.hp = 15;
      e.velocity = randomHorizontal(10);
      // Weapon flags are cleared here, at game start. spawnEnemy leaves the slots as they are.
      for (Missile& m : e.missiles) m.active = m.exploding = false;
      break;
    case 4:
      e.position = {0, 0, 0};
      e.hp = 10000;
      break;
    case 5:
      e.attackTimer = 1;
      e.hp = 20;
      for (Bomb& b : e.bombs) b.active = b.bursting = false;
      break;
    case 6:
      e.attackTimer = 1;
      e.hp = 20;
      for (NeedleMine& n : e.needles) n.active = n.landed = n.triggered = false;
      break;
    default: break;
  }
}

void spawnEnemy(Enemy& e) {
  e.active = true;
  clearMotion(e);
  const bool hard = game().mode == MODE_HARD;
  switch (e.type) {
    case 1:
      pickChaserVariant(e);
      // Truncated after scaling: a speed of 12 becomes 14, and 24 becomes 28.
      if (hard) e.speed = int32_t(float(e.speed) * 1.2f);
      e.velocity = randomHorizontal(10);
      break;
    case 2:
      // Apples get no speed change. Their hp is set on every spawn, so earlier damage does not
      // carry over.
      e.hp = hard ? 180 : 120;
      restartAppleAnimation(e);
      break;
    case 3:
      e.attackTimer = 1;
      e.model = e.closedModel;
      e.hp = 15;
      e.velocity = randomHorizontal(10);
      break;
    case 4:
      e.position = {0, 0, 0};
      e.hp = 10000;
      break;
    case 5:
    case 6:
      e.attackTimer = 1;
      e.hp = 20;
      break;
    default: break;
  }
}

}  // namespace dv
