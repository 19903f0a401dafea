// The per-frame life of an item: pickup, spin, lapse and the blinking of its
// last 500 frames.
#include "game/access.h"
#include "game/game.h"
#include "items/item_pool.h"
#include "player/player.h"

namespace dv {

namespace {

constexpr float PICKUP_REACH = 150.0f;
constexpr float SPIN_STEP = 0.017453292f;  // one degree
// 30 radians is about 1719 steps of one degree; each wrap takes 30 off the angle.
constexpr float SPIN_WRAP = 30.0f;         // radians, not 2 pi

// Clamps after adding, so a value already above the cap falls to the cap.
void addCapped(int32_t& value, int32_t amount, int32_t cap) {
  value += amount;
  if (value > cap) value = cap;
}

void applyEffect(int32_t kind, Player& p) {
  // Easy mode doubles both the HP gain and its cap, from 100 to 200. Rapid fire and score lock add
  // 600 frames per pickup with no cap, so pickups stack.
  const bool easy = game().mode == MODE_EASY;
  switch (kind) {
    case ITEM_SCORE_L: p.score += 500; break;
    case ITEM_SCORE_M: p.score += 1000; break;
    case ITEM_SCORE_H: p.score += 1500; break;
    case ITEM_SMALL_HP: easy ? addCapped(p.hp, 20, 200) : addCapped(p.hp, 10, 100); break;
    case ITEM_HP: easy ? addCapped(p.hp, 60, 200) : addCapped(p.hp, 30, 100); break;
    case ITEM_SMALL_CHARGE: addCapped(p.bombCharge, 100, 300); break;
    case ITEM_CHARGE: p.bombCharge = 300; break;
    case ITEM_RAPID_FIRE: p.rapidFireFrames += 600; break;
    case ITEM_SCORE_LOCK: p.scoreLockFrames += 600; break;
    default: break;
  }
}

// Blink period for the frames left, 0 while the item is always shown.
int blinkPeriod(int32_t t) {
  // For example, 350 frames left gives period 45. drawItem then hides the item when the frames
  // left modulo 45 is below 3, i.e. 3 of every 45 frames.
  if (t >= 500) return 0;
  if (t >= 400) return 60;
  if (t >= 300) return 45;
  if (t >= 200) return 30;
  if (t >= 100) return 15;
  return 6;
}

}  // namespace

void updateItem(Item& item) {
  if (!item.active) return;
  Player& p = player();
  const pf::Vec3 d = item.position - p.position;
  // A picked-up item still spins and counts down for the rest of this call, but it is inactive
  // from here on.
  if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < PICKUP_REACH) {
    applyEffect(item.kind, p);
    item.active = false;
    pf::playSound(itemPickupSound, pf::PlayMode::Once, true);
  }
  item.spinAngle += SPIN_STEP;
  if (item.spinAngle > SPIN_WRAP) item.spinAngle -= SPIN_WRAP;
  pf::setModelRotation(item.model, {0, item.spinAngle, 0});
  item.lifeTimer -= 1;
  if (item.lifeTimer <= 0) item.active = false;
}

void drawItem(Item& item) {
  if (!item.active) return;
  const int period = blinkPeriod(item.lifeTimer);
  if (period != 0 && item.lifeTimer % period < 3) return;
  pf::drawModel(item.model);
}

}  // namespace dv
