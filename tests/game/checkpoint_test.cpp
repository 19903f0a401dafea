// The checkpoint of a frame covers everything that decides play from there
// on and nothing that does not: each change in the table below, made to a
// game in progress, must change the checkpoint, or must leave it alone.
#include <functional>
#include <string>
#include <vector>

#include "enemies/enemy_factory.h"
#include "enemies/enemy_pool.h"
#include "enemies/types/enemy_types.h"
#include "game/app_fixture.h"
#include "items/item_pool.h"
#include "player/aiming.h"
#include "player/bombs.h"
#include "player/shots.h"
#include "replay/checkpoint.h"
#include "replay/run_state.h"
#include "weapons/missiles.h"

namespace dvtest {
namespace {

class Checkpoint : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    if (IsSkipped()) return;
    // A game in progress: the tank reset, a few enemies alive, a missile
    // tank dead with a missile still flying, an item on the table, a shot
    // and a bomb in the air, a cloud showing.
    pf::seedRandom(11);
    tank->resetForGame();
    game->mode = dv::MODE_NORMAL;
    game->running = true;
    game->frameClock = 1234;
    for (size_t i : {0u, 6u, 26u, 36u}) {
      dv::spawnEnemy(pools->enemies[i]);
      pools->enemies[i].position = {float(i) * 100, 50, -float(i) * 70};
    }
    dv::Enemy& tankRecord = pools->enemies[31];
    tankRecord.missiles[3].active = true;
    tankRecord.missiles[3].position = {10, 400, 20};
    tankRecord.missiles[3].lifeTimer = 300;
    dv::spawnItem(*pools, dv::ITEM_HP, 200, 0, 300);
    tank->shots[299].active = true;
    tank->shots[299].position = {2900, 94, 2900};
    tank->bombs[0].flying = true;
    tank->bombs[0].position = {2800, 150, 2850};
    tank->bombs[7].exploding = true;
    tank->bombs[7].cloudFrame = 3;
  }
  // The whole state's checkpoint, as every 30th frame and the end of a
  // game take it.
  uint64_t checkpoint() {
    dv::CheckpointChain chain;
    return chain.finish();
  }
  // The checkpoint of a frame between those.
  uint64_t frameCheckpoint() {
    dv::CheckpointChain chain;
    return chain.advance(1);
  }
  dv::Enemy& enemy(size_t i) { return pools->enemies[i]; }
  dv::Item& activeItem() {
    for (dv::Item& item : pools->items)
      if (item.active) return item;
    return pools->items.front();
  }
};

TEST_F(Checkpoint, ChangesWithEveryStateThatDecidesPlay) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the game clock", [&] { game->frameClock += 1; }},
      {"the game running", [&] { game->running = false; }},
      {"a random draw", [&] { pf::randomInt(5); }},
      {"the tank's position", [&] { tank->position.x += 0.001f; }},
      {"the tank's hit points", [&] { tank->hp -= 1; }},
      {"the tank's score", [&] { tank->score += 100; }},
      {"the tank's aim", [&] { tank->yaw += 0.01f; }},
      {"the tank's jump energy", [&] { tank->jumpEnergy -= 1; }},
      {"the tank on the ground", [&] { tank->groundHit.hit = 1; }},
      {"the view", [&] { tank->viewMode = -1; }},
      {"the sensitivity", [&] { tank->mouseSensitivity = 0.21f; }},
      {"a shot fired", [&] { tank->shots[5].active = true; }},
      {"a shot's flight", [&] { tank->shots[299].position.z += 1; }},
      {"a bomb's flight", [&] { tank->bombs[0].velocity.y = 1; }},
      {"a cloud's frame", [&] { tank->bombs[7].cloudFrame += 1; }},
      {"an enemy's position", [&] { enemy(6).position.y -= 0.5f; }},
      {"an enemy's hit points", [&] { enemy(6).hp -= 1; }},
      {"an enemy's state", [&] { enemy(26).state = dv::STATE_ALERTED; }},
      {"an enemy's attack timer", [&] { enemy(36).attackTimer += 1; }},
      {"an enemy's shape",
       [&] {
         dv::Enemy& e = enemy(6);
         e.model = e.model == e.variantModelR ? e.variantModelG : e.variantModelR;
       }},
      {"an enemy spawned", [&] { dv::spawnEnemy(enemy(7)); }},
      {"a dead owner's missile", [&] { enemy(31).missiles[3].target.x = 5; }},
      {"a bomb bursting", [&] { enemy(26).bombs[1].active = true; }},
      {"a mine landing", [&] { enemy(36).needles[0].active = enemy(36).needles[0].landed = true; }},
      {"an item's life", [&] { activeItem().lifeTimer -= 1; }},
      {"an item dropped", [&] { dv::spawnItem(*pools, dv::ITEM_CHARGE, 0, 0, 0); }},
      {"the view latch", [&] { dv::setViewLatch(true); }},
      {"the bomb latch", [&] { dv::bombLatch = true; }},
      {"the fire cooldown", [&] { dv::fireCooldown = 2; }},
      {"the firing sound's timer", [&] { dv::shootSoundTimer = 9; }},
      {"the mine-layers' burst", [&] { dv::setMineBurstCounter(1); }},
      {"the missiles' explosion counter", [&] { dv::setMissileExplosionCounter(4); }},
      {"the enemy pool", [&] { dv::growVeltoPool(*pools); }},
      // Where an inactive chaser's red model was last drawn: its next life's
      // first frame is tested against it.
      {"a stale model", [&] {
         const int32_t model = enemy(12).variantModelR;
         pf::setModelPosition(model, {700, 0, 700});
         pf::refreshCollision(model, 0);
       }},
      {"a model's turn", [&] { pf::setModelAxes(enemy(33).openModel, {1, 0, 0}, {0, 1, 0}, 0); }},
  };
  const uint64_t base = checkpoint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each change on a fresh copy of the state would need a second game; the
    // changes are made one after the other instead, so each must move the
    // checkpoint away from where the previous one left it.
    const uint64_t before = checkpoint();
    c.change();
    EXPECT_NE(checkpoint(), before);
  }
  EXPECT_NE(checkpoint(), base);
}

TEST_F(Checkpoint, IgnoresWhatNoRuleReads) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"an item's spin", [&] { activeItem().spinAngle += 1; }},
      {"an enemy's movement scratch", [&] { enemy(6).probePosition = {1, 2, 3}; }},
      {"an enemy's animation number", [&] { enemy(6).animIndex = 2; }},
      {"an inactive enemy's old position", [&] { enemy(9).position = {5, 5, 5}; }},
      {"an inactive shot's old flight", [&] { tank->shots[3].position = {5, 5, 5}; }},
      {"the tank's hull turned", [&] { pf::setModelAxes(tank->bodyModel, {1, 0, 0}, {0, 1, 0}, 0); }},
      {"the tank's wall scratch", [&] { tank->slideCount = 4; }},
      {"the platform clock", [&] { pf::sleepMs(500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = checkpoint();
    c.change();
    EXPECT_EQ(checkpoint(), before);
  }
}

// Between the whole checkpoints, every frame's holds the clock, the random
// source's position, the tank and the run's counters, so that the frame a
// replay leaves its game is named exactly whenever any of them moves - and
// the whole state a few frames later at worst.
TEST_F(Checkpoint, EveryFrameCoversTheClockTheRandomSourceAndTheTank) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool seenEveryFrame;
  };
  const Case cases[] = {
      {"the game clock", [&] { game->frameClock += 1; }, true},
      {"a random draw", [&] { pf::randomInt(5); }, true},
      {"the tank's position", [&] { tank->position.z += 0.5f; }, true},
      {"the tank's hit points", [&] { tank->hp -= 1; }, true},
      {"the tank's score", [&] { tank->score += 1; }, true},
      {"the fire cooldown", [&] { dv::fireCooldown = 4; }, true},
      {"the enemy pool", [&] { dv::growVeltoPool(*pools); }, true},
      {"an enemy's position", [&] { enemy(6).position.x += 1; }, false},
      {"an item's life", [&] { activeItem().lifeTimer -= 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t frame = frameCheckpoint(), whole = checkpoint();
    c.change();
    EXPECT_EQ(frameCheckpoint() != frame, c.seenEveryFrame);
    EXPECT_NE(checkpoint(), whole);
  }
  // Which frames take the whole state: an enemy moved from the start is
  // seen at the third frame of a chain that takes it every third frame.
  dv::CheckpointChain before(3), after(3);
  std::vector<uint64_t> recorded;
  for (int frame = 1; frame <= 4; ++frame) recorded.push_back(before.advance(frame));
  enemy(6).position.x += 1;
  for (int frame = 1; frame <= 4; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(after.advance(frame) == recorded[size_t(frame - 1)], frame < 3);
  }
}

// The chain vouches for every frame before: the same state reached through
// another history gives another chain.
TEST_F(Checkpoint, ChainsTheFrames) {
  dv::CheckpointChain a, b;
  a.advance(1);
  tank->hp -= 1;
  a.advance(2);
  b.advance(1);
  b.advance(2);
  tank->hp += 1;
  EXPECT_NE(a.value(), b.value());
  EXPECT_EQ(dv::CheckpointChain::stored(0xABCD000000000000ull), 0xABCD);
}

}  // namespace
}  // namespace dvtest
