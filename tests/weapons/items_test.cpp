// What the items do for the tank: effects and caps, reach, lapse, spin and
// blinking, played through the enemy pass and the draw pass.
#include <algorithm>
#include <string>

#include "enemies/enemy_pass.h"
#include "items/item_pool.h"
#include "platform/core/base/context.h"
#include "weapon_fixture.h"

namespace weapons_test {
namespace {

using pf::Vec3;

// Fixture for item tests: helpers that pick a kind's pool record, drop an item onto the tank, and
// run a single enemy pass with its sounds captured.
class Items : public WeaponTest {
 protected:
  // The record spawnItem takes for `kind`: the last of its 51.
  dv::Item& lastOf(int kind) { return world.items[size_t(kind * dv::ITEMS_PER_KIND + dv::ITEMS_PER_KIND - 1)]; }
  // Spawns an item of `kind` right at the tank (so the next pass picks it up).
  void dropAtTank(int kind) {
    const Vec3 p = tank->position;
    // Spawned items float 30 above the drop point, so dropping at y - 30 puts the item exactly at
    // the tank's position.
    dv::spawnItem(world, kind, p.x, p.y - 30.0f, p.z);
  }
  void pass() {
    // Only the enemy pass runs, with no tank update or draw, so pickups happen inside
    // updateEnemies.
    lastSounds.clear();
    dv::updateEnemies(world);
    // Read before present(), which starts a new per-frame record of sounds.
    lastSounds = hb->soundsSincePresent();
    pf::present();
  }
};

// Worked numbers from the table: score items give 500, 1000 and 1500 each (two H give 3000); small
// HP adds 20 in Easy and 10 in VELTO; HP adds 60 in Easy; the HP cap is 200 in Easy and 100 in
// Normal and Hard; two rapid-fire or score-lock pickups give 1200 frames.
TEST_F(Items, EffectsAndCapsOfEveryKind) {
  struct Case {
    const char* name;
    int mode;
    int kind;
    int pickups;
    int hp, charge;                   // before
    int score, hpAfter, chargeAfter;  // after
    int rapid, lock;
  };
  // "above the cap is cut" shows the cap applies even when hp already exceeds it: 150 becomes 100
  // in Normal.
  const Case cases[] = {
      {"score_L", dv::MODE_NORMAL, dv::ITEM_SCORE_L, 1, 100, 0, 500, 100, 0, 0, 0},
      {"score_M", dv::MODE_HARD, dv::ITEM_SCORE_M, 1, 100, 0, 1000, 100, 0, 0, 0},
      {"score_H twice", dv::MODE_EASY, dv::ITEM_SCORE_H, 2, 100, 0, 3000, 100, 0, 0, 0},
      {"sHP at the Easy cap", dv::MODE_EASY, dv::ITEM_SMALL_HP, 1, 200, 0, 0, 200, 0, 0, 0},
      {"sHP in Easy", dv::MODE_EASY, dv::ITEM_SMALL_HP, 1, 150, 0, 0, 170, 0, 0, 0},
      {"sHP in Normal, capped", dv::MODE_NORMAL, dv::ITEM_SMALL_HP, 1, 95, 0, 0, 100, 0, 0, 0},
      {"sHP in VELTO", dv::MODE_VELTO, dv::ITEM_SMALL_HP, 1, 50, 0, 0, 60, 0, 0, 0},
      {"HP in Easy, capped", dv::MODE_EASY, dv::ITEM_HP, 1, 180, 0, 0, 200, 0, 0, 0},
      {"HP in Easy", dv::MODE_EASY, dv::ITEM_HP, 1, 100, 0, 0, 160, 0, 0, 0},
      {"HP in Hard, capped", dv::MODE_HARD, dv::ITEM_HP, 1, 80, 0, 0, 100, 0, 0, 0},
      {"HP in Normal above the cap is cut", dv::MODE_NORMAL, dv::ITEM_HP, 1, 150, 0, 0, 100, 0, 0, 0},
      {"sCHARGE capped", dv::MODE_NORMAL, dv::ITEM_SMALL_CHARGE, 1, 100, 250, 0, 100, 300, 0, 0},
      {"sCHARGE", dv::MODE_NORMAL, dv::ITEM_SMALL_CHARGE, 1, 100, 12, 0, 100, 112, 0, 0},
      {"CHARGE fills", dv::MODE_NORMAL, dv::ITEM_CHARGE, 1, 100, 12, 0, 100, 300, 0, 0},
      {"scoreUP adds rapid fire", dv::MODE_NORMAL, dv::ITEM_RAPID_FIRE, 2, 100, 0, 0, 100, 0, 1200, 0},
      {"speedUP adds the score lock", dv::MODE_NORMAL, dv::ITEM_SCORE_LOCK, 2, 100, 0, 0, 100, 0, 0, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the game's reset tank, so score, rapid fire and score lock start at
    // zero.
    tank->resetForGame();
    game.mode = c.mode;
    tank->hp = c.hp;
    tank->bombCharge = c.charge;
    for (int i = 0; i < c.pickups; ++i) dropAtTank(c.kind);
    pass();
    EXPECT_EQ(tank->score, c.score);
    EXPECT_EQ(tank->hp, c.hpAfter);
    EXPECT_EQ(tank->bombCharge, c.chargeAfter);
    EXPECT_EQ(tank->rapidFireFrames, c.rapid);
    EXPECT_EQ(tank->scoreLockFrames, c.lock);
    EXPECT_EQ(soundStarts("sound/item.mp3"), c.pickups);
    // Every pickup deactivates its record, and nothing else stays active in the pool.
    for (const dv::Item& item : world.items) EXPECT_FALSE(item.active);
  }
}

TEST_F(Items, TwoWithinReachAreBothPickedUpInOnePass) {
  dropAtTank(dv::ITEM_SCORE_M);
  // The first item stays 100 away along x and the second is spawned under the moved tank, so both
  // lie inside the 150 reach.
  tank->position.x += 100;  // both within 150: one 100 away, one under the tank
  dropAtTank(dv::ITEM_SCORE_H);
  pass();
  // 1000 for M plus 1500 for H.
  EXPECT_EQ(tank->score, 2500);
  EXPECT_EQ(soundStarts("sound/item.mp3"), 2);
  EXPECT_FALSE(lastOf(dv::ITEM_SCORE_M).active);
  EXPECT_FALSE(lastOf(dv::ITEM_SCORE_H).active);
}

TEST_F(Items, ReachIsMeasuredInThreeDimensions) {
  // The item floats 30 above the drop point; the tank stands right below it.
  for (float below : {149.0f, 150.0f}) {
    SCOPED_TRACE(below);
    tank->score = 0;
    const Vec3 p = tank->position;
    // Spawning at p.y + below - 30 floats the item exactly `below` units straight above the tank,
    // so only the vertical distance counts.
    dv::spawnItem(world, dv::ITEM_SCORE_L, p.x, p.y + below - 30.0f, p.z);
    EXPECT_EQ(lastOf(dv::ITEM_SCORE_L).position, (Vec3{p.x, p.y + below, p.z}));
    pass();
    // The reach is strict: 149 picks up, 150 does not.
    EXPECT_EQ(tank->score, below < 150.0f ? 500 : 0);
    // Cleared so the next case spawns into a free record.
    lastOf(dv::ITEM_SCORE_L).active = false;
  }
}

TEST_F(Items, OnTheFrameItWouldLapseAPickupStillCounts) {
  for (bool inReach : {true, false}) {
    SCOPED_TRACE(inReach);
    tank->score = 0;
    dv::spawnItem(world, dv::ITEM_SCORE_L, tank->position.x + (inReach ? 0.0f : 1000.0f), 0, tank->position.z);
    dv::Item& item = lastOf(dv::ITEM_SCORE_L);
    // With one frame left this pass is its last; the record lapses either way, and the pickup is
    // checked as well.
    item.lifeTimer = 1;
    pass();
    EXPECT_FALSE(item.active);
    EXPECT_EQ(tank->score, inReach ? 500 : 0);
    EXPECT_EQ(soundStarts("sound/item.mp3"), inReach ? 1 : 0);
  }
}

TEST_F(Items, ADropOfAFullKindStillDrawsItsNumber) {
  for (dv::Item& item : world.items) {
    item.active = true;
    item.lifeTimer = 77;
  }
  dv::Enemy apple;  // a gas apple always rolls an item
  apple.type = 2;
  apple.position = {5, 6, 7};
  // Counts random draws to show that a drop makes exactly one draw even when every record of every
  // kind is in use.
  const uint64_t before = pf::context().random.draws();
  dv::dropEnemyLoot(apple);
  EXPECT_EQ(pf::context().random.draws() - before, 1u);
  for (const dv::Item& item : world.items) {
    EXPECT_EQ(item.lifeTimer, 77);
    // Drop point plus the 30 float; no record was moved there or had its timer reset, so a full
    // kind overwrites nothing.
    EXPECT_FALSE(item.position == (Vec3{5, 36, 7}));
  }
}

TEST_F(Items, SpinWrapsAtThirtyRadians) {
  dv::spawnItem(world, dv::ITEM_HP, 5000, 0, 0);
  dv::Item& item = lastOf(dv::ITEM_HP);
  struct Case {
    float before, after;
  };
  // One degree in radians, the spin per update.
  const float step = 0.017453292f;
  // The third case passes 30, so 30 is subtracted; the wrap is at 30 radians, not at a full turn.
  for (const Case& c : {Case{0.0f, step}, Case{29.98f, 29.98f + step}, Case{29.99f, (29.99f + step) - 30.0f}}) {
    item.spinAngle = c.before;
    dv::updateItem(item);
    EXPECT_EQ(item.spinAngle, c.after);
    // The model is turned by the angle about +Y.
    const Vec3 x = pf::normalize(pf::transformDirection({1, 0, 0}, pf::modelMatrix(item.model)));
    EXPECT_NEAR(x.x, std::cos(c.after), 1e-4f);
    EXPECT_NEAR(x.z, -std::sin(c.after), 1e-4f);
  }
  // The angle survives the reuse of the record.
  item.active = false;
  dv::spawnItem(world, dv::ITEM_HP, 5000, 0, 0);
  // spawnItem on a reused record leaves spinAngle as it was.
  EXPECT_EQ(item.spinAngle, (29.99f + step) - 30.0f);
}

TEST_F(Items, BlinksFasterThroughItsLast500Frames) {
  dv::spawnItem(world, dv::ITEM_SCORE_L, 5000, 0, 0);
  dv::Item& item = lastOf(dv::ITEM_SCORE_L);
  struct Case {
    int t;
    bool drawn;
  };
  // Above 500 frames of life the item is always drawn; below that the table pins, frame by frame,
  // when it is hidden.
  const Case cases[] = {
      {1500, true}, {500, true}, {499, true}, {480, false}, {482, false}, {483, true},
      {420, false}, {400, true}, {360, false}, {317, false}, {300, true}, {240, false},
      {242, false}, {200, true}, {210, false}, {199, true}, {195, false}, {100, true},
      {99, true},   {96, false}, {98, false}, {6, false}, {3, true}, {1, false},
  };
  for (const Case& c : cases) {
    item.lifeTimer = c.t;
    // Presenting first leaves only this drawItem's records in hb->frame().
    pf::present();
    dv::drawItem(item);
    const auto& records = hb->frame();
    const bool drawn = std::any_of(records.begin(), records.end(), [&](const pf::DrawRecord& r) {
      return r.kind == pf::DrawRecord::Kind::Model && r.handle == item.model;
    });
    EXPECT_EQ(drawn, c.drawn) << "t = " << c.t;
  }
}

}  // namespace
}  // namespace weapons_test
