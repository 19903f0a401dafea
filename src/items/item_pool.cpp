/*
 * Builds and runs the item pool: buildItemPool appends ITEMS_PER_KIND records of each kind, each
 * with its own model, and spawnItem brings a free record of a kind back to life. Dying enemies go
 * through dropEnemyLoot, which draws a roll, maps it to a kind with lootKindFor and hands that
 * kind to spawnItem. The pickup sound is loaded by the first makeItem after buildItemPool clears
 * pickupSoundLoaded. It is shared with the per-frame item code through itemPickupSound. spawnItem
 * finds nothing until the pool has been built.
 */
#include "items/item_pool.h"

#include "game/access.h"
#include "platform/platform.h"

namespace dv {

// Holds -1 until the first record of a build loads the sound.
int32_t itemPickupSound = -1;

namespace {

// Indexed by kind number: makeItem reads entry `kind`, so kinds must stay within
// 0..ITEM_KIND_COUNT-1.
constexpr const char* KIND_MODELS[ITEM_KIND_COUNT] = {
    "model/score_L.mqo",     "model/score_M.mqo",      "model/score_H.mqo",
    "model/item_sHP.mqo",    "model/item_HP.mqo",      "model/item_sCHARGE.mqo",
    "model/item_CHARGE.mqo", "model/item_scoreUP.mqo", "model/item_speedUP.mqo",
};
constexpr float ITEM_SCALE = 0.6f;
constexpr float FLOAT_HEIGHT = 30.0f;
// In frames; updateItem takes 1 off each call, so an untouched item lapses after 1500 calls.
constexpr int32_t ITEM_LIFE = 1500;

bool pickupSoundLoaded = false;

Item makeItem(int32_t kind) {
  // The sound is loaded here rather than in buildItemPool, so each build loads it once, on its
  // first record.
  if (!pickupSoundLoaded) {
    itemPickupSound = pf::loadSound("sound/item.mp3");
    pf::setSoundVolume(itemPickupSound, 10);
    pickupSoundLoaded = true;
  }
  Item item;
  item.kind = kind;
  item.active = false;
  item.spinAngle = 0.0f;
  item.model = pf::loadModel(KIND_MODELS[kind]);
  pf::setModelScale(item.model, {ITEM_SCALE, ITEM_SCALE, ITEM_SCALE});
  return item;
}

}  // namespace

void buildItemPool(World& world) {
  // Built once per program; a fresh platform (as in tests) gets a fresh sound.
  pickupSoundLoaded = false;
  // Reserves room for the whole pool on top of any records already present, so the 459 push_back
  // calls do not reallocate.
  world.items.reserve(world.items.size() + size_t(ITEM_KIND_COUNT * ITEMS_PER_KIND));
  for (int32_t kind = 0; kind < ITEM_KIND_COUNT; ++kind)
    for (int i = 0; i < ITEMS_PER_KIND; ++i) world.items.push_back(makeItem(kind));
}

void spawnItem(World& world, int32_t kind, float x, float y, float z) {
  // The search runs from the end, so the highest free index of the kind is used; when every record
  // of the kind is active, the drop is lost.
  for (int i = int(world.items.size()) - 1; i >= 0; --i) {
    Item& item = world.items[size_t(i)];
    if (item.kind != kind || item.active) continue;
    // The item floats FLOAT_HEIGHT above the given y; the model is placed before it is activated.
    item.position = {x, y + FLOAT_HEIGHT, z};
    pf::setModelPosition(item.model, item.position);
    item.active = true;
    item.lifeTimer = ITEM_LIFE;
    return;
  }
}

int32_t lootKindFor(int32_t enemyType, int r) {
  switch (enemyType) {
    case 1:
      if (r <= 9) return ITEM_SCORE_L;
      if (r == 10) return ITEM_SMALL_HP;
      if (r <= 13) return ITEM_SMALL_CHARGE;
      return -1;
    case 2:
      if (r <= 7) return ITEM_SCORE_H;
      if (r <= 11) return ITEM_RAPID_FIRE;
      if (r <= 15) return ITEM_SCORE_LOCK;
      return ITEM_HP;
    case 3:
    case 5:
    case 6:
      if (r <= 2) return ITEM_SMALL_HP;
      if (r == 3) return ITEM_HP;
      if (r <= 8) return ITEM_SMALL_CHARGE;
      if (r <= 13) return ITEM_CHARGE;
      return -1;
    default:
      return -1;
  }
}

void dropEnemyLoot(const Enemy& enemy) {
  // The roll is drawn before the type is looked at, so every call makes exactly one draw, even for
  // a type with no table.
  const int r = pf::randomInt(19);
  const int32_t kind = lootKindFor(enemy.type, r);
  if (kind < 0) return;
  spawnItem(world(), kind, enemy.position.x, enemy.position.y, enemy.position.z);
}

}  // namespace dv
