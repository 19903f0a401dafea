// The mine-layer beetle and its needle mines over a flat floor.
#include <cmath>

#include "enemies/enemy_factory.h"
#include "enemies/enemy_pass.h"
#include "platform/core/base/context.h"
#include "enemies/types/enemy_types.h"
#include "weapon_fixture.h"
#include "weapons/needle_mines.h"

namespace weapons_test {
namespace {

using pf::Vec3;

// Fixture for the mine-layer beetle: it builds attacking mine layers, counts live needle records,
// reads a heading from the model matrix, plants landed mines and records the frames on which
// throws are heard.
class MineLayer : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    // The burst counter is program-wide and survives a game reset, so each test starts it at zero;
    // a count left by an earlier test would shorten the first burst here.
    dv::setMineBurstCounter(0);
  }
  // Adds a type 6 enemy `d` units along +X at tank height, already attacking with the given
  // velocity, and returns its index in world.enemies.
  int attacker(float d, Vec3 velocity = {0, 0, 0}) {
    const int k = addEnemy(6, {d, TANK_Y, 0});
    enemy(k).state = dv::STATE_ATTACK;
    enemy(k).velocity = velocity;
    return k;
  }
  // Counts records with the active flag set, whether still flying or lying on the floor.
  static int inUse(const dv::Enemy& e) {
    int n = 0;
    for (const dv::NeedleMine& m : e.needles) n += m.active ? 1 : 0;
    return n;
  }
  Vec3 facing(const dv::Enemy& e) const {
    // The heading is the model's local +Z turned by its matrix and negated, so a beetle at +X
    // turned towards the tank yields (-1, 0, 0).
    return pf::normalize(-pf::transformDirection({0, 0, 1}, pf::modelMatrix(e.model)));
  }
  // A mine lying `d` units along +X from the tank, level with it.
  dv::NeedleMine& lyingMine(dv::Enemy& owner, size_t i, float d) {
    dv::NeedleMine& m = owner.needles[i];
    m.active = true;
    m.landed = true;
    m.triggered = false;
    m.needleGrowth = 0;
    // A life of 200 frames: ATankInReachLoses20Every60Frames expects the mine to expire within its
    // 200 frames.
    m.lifeTimer = 200;
    m.position = tank->position + Vec3{d, 0, 0};
    return m;
  }
  // Frames (counted from 1) on which the owner's throw sound started.
  std::vector<int> throwFrames(int frames) {
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
      // soundStarts only sees the sounds of the latest frame, so each throw is attributed to
      // exactly one frame number.
      frame();
      if (soundStarts("sound/bomb.mp3") > 0) at.push_back(f);
    }
    return at;
  }
};

TEST_F(MineLayer, HoldsItsDistanceFacingTheTank) {
  struct Case {
    float d;
    Vec3 velocity;  // after the update, from (0, 0, 20)
    Vec3 faces;
  };
  // s * sqrt(2) = 20, so the closing case keeps the speed of 20 along the unit diagonal (-h, 0,
  // h).
  const float s = 20.0f / std::sqrt(2.0f), h = 1 / std::sqrt(2.0f);
  const Case cases[] = {
      {2899.9f, {10, 0, 0}, {-1, 0, 0}},  // backs away facing the tank
      {2900, {0, 0, 18}, {-1, 0, 0}},     // holds, turned to the tank
      {3100, {0, 0, 18}, {-1, 0, 0}},
      {3100.1f, {-s, 0, s}, {-h, 0, h}},  // closes in, facing its way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    // Clearing the pool makes the attacker index 0 in every case.
    world.enemies.clear();
    const int k = attacker(c.d, {0, 0, 20});
    dv::updateMineLayer(enemy(k));
    EXPECT_NEAR(enemy(k).velocity.x, c.velocity.x, 1e-4f);
    EXPECT_EQ(enemy(k).velocity.y, 0.0f);
    EXPECT_NEAR(enemy(k).velocity.z, c.velocity.z, 1e-4f);
    const Vec3 f = facing(enemy(k));
    EXPECT_NEAR(f.x, c.faces.x, 1e-4f);
    EXPECT_NEAR(f.z, c.faces.z, 1e-4f);
  }
}

// Throws start 179 frames after the alert frame and come 10 apart; the next burst begins 180
// frames after the last throw, e.g. 199 + 180 = 379 on normal and 219 + 180 = 399 on hard.
TEST_F(MineLayer, ThrowsInBurstsOfThreeOrFiveTenFramesApart) {
  struct Case {
    int mode;
    std::vector<int> throws;
  };
  const Case cases[] = {
      {dv::MODE_NORMAL, {179, 189, 199, 379, 389, 399}},
      {dv::MODE_HARD, {179, 189, 199, 209, 219, 399, 409, 419, 429, 439}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    game.mode = c.mode;
    world.enemies.clear();
    const int k = addEnemy(6, {3000, TANK_Y, 0});
    enemy(k).state = dv::STATE_ALERTED;
    // The alert frame itself throws nothing; counting starts on the next one.
    frame();
    EXPECT_EQ(throwFrames(440), c.throws);
    EXPECT_EQ(dv::mineBurstCounter(), 0);
  }
}

TEST_F(MineLayer, TwoAttackersShareOneBurstCount) {
  const int a = attacker(3000), b = attacker(3000);
  // Both timers are one frame from throwing, so both throw in the first update and again ten
  // updates later.
  enemy(a).attackTimer = enemy(b).attackTimer = 179;
  for (int f = 0; f < 11; ++f) dv::updateEnemies(world);
  // Counts 1 (b, the higher index, goes first) and 2 (a); ten frames later
  // 3 ends b's burst and a starts the next count at 1.
  EXPECT_EQ(inUse(enemy(a)), 2);
  EXPECT_EQ(inUse(enemy(b)), 2);
  EXPECT_EQ(enemy(b).attackTimer, 0);
  EXPECT_EQ(enemy(a).attackTimer, 170);
  EXPECT_EQ(dv::mineBurstCounter(), 1);
}

// With all records in use, the throw still advances the burst count and the timer, but it draws no
// random numbers and plays no sound.
TEST_F(MineLayer, AThrowWithEveryRecordInUseIsSkippedButCounted) {
  const int k = attacker(3000);
  for (size_t i = 0; i < enemy(k).needles.size(); ++i) lyingMine(enemy(k), i, 5000);
  enemy(k).attackTimer = 179;
  const uint64_t randomBefore = pf::context().random.draws();
  dv::updateMineLayer(enemy(k));
  EXPECT_EQ(dv::mineBurstCounter(), 1);
  EXPECT_EQ(enemy(k).attackTimer, 170);
  EXPECT_EQ(pf::context().random.draws(), randomBefore);  // nothing launched
  EXPECT_EQ(hb->soundsSincePresent().size(), 0u);
}

TEST_F(MineLayer, TheCountOutlivesTheGame) {
  const int k = attacker(3000);
  enemy(k).attackTimer = 179;
  dv::updateMineLayer(enemy(k));
  ASSERT_EQ(dv::mineBurstCounter(), 1);
  dv::resetEnemy(enemy(k));
  EXPECT_EQ(dv::mineBurstCounter(), 1);
  // The first burst of the next game is one mine short.
  dv::spawnEnemy(enemy(k));
  placeEnemy(k, {3000, TANK_Y, 0});
  enemy(k).state = dv::STATE_ALERTED;
  frame();
  // The count left at 1 means this burst of three throws only twice (179, 189); the next one
  // starts 180 frames later, at 369.
  EXPECT_EQ(throwFrames(380), (std::vector<int>{179, 189, 369, 379}));
}

TEST_F(MineLayer, ATankThatStaysPutIsNeverInReach) {
  const int k = attacker(3000);
  enemy(k).attackTimer = 170;
  for (int f = 0; f < 1200; ++f) {
    frame();
    for (const dv::NeedleMine& m : enemy(k).needles) ASSERT_FALSE(m.triggered);
  }
  EXPECT_EQ(tank->hp, 100);
}

TEST_F(MineLayer, TriggerAndNeedlesReachStrictlyWithin300) {
  for (float d : {299.9f, 300.0f}) {
    SCOPED_TRACE(d);
    world.enemies.clear();
    tank->hp = 100;
    tank->invulnerableTimer = 0;
    // The owner stands far away and is not alerted, so only the planted record 19 acts on the
    // tank.
    const int k = addEnemy(6, {0, 1000, 8000});
    dv::NeedleMine& m = lyingMine(enemy(k), 19, d);
    std::vector<int> hp;
    for (int f = 0; f < 5; ++f) {
      frame();
      hp.push_back(tank->hp);
    }
    const bool inReach = d < 300;
    EXPECT_EQ(m.triggered, inReach);
    EXPECT_EQ(m.needleGrowth, inReach ? 4 : 0);
    // Four frames of growth, then the needles hurt.
    EXPECT_EQ(hp, inReach ? (std::vector<int>{100, 100, 100, 100, 80}) : (std::vector<int>{100, 100, 100, 100, 100}));
  }
}

TEST_F(MineLayer, ATankInReachLoses20Every60Frames) {
  const int k = addEnemy(6, {0, 1000, 8000});
  // Life 200: growth ends on frame 5, then one hurt every 60 frames gives 4 hurts, 100 - 4 * 20 =
  // 20.
  lyingMine(enemy(k), 19, 100);
  std::vector<int> hurtAt;
  int hp = tank->hp;
  for (int f = 1; f <= 200; ++f) {
    frame();
    if (tank->hp < hp) hurtAt.push_back(f);
    hp = tank->hp;
  }
  ASSERT_EQ(hurtAt.size(), 4u);
  for (size_t i = 1; i < hurtAt.size(); ++i) EXPECT_EQ(hurtAt[i] - hurtAt[i - 1], 60);
  EXPECT_EQ(tank->hp, 20);
  EXPECT_FALSE(enemy(k).needles[19].active);  // expired after its 200 frames
}

TEST_F(MineLayer, SeveralMinesInOneFrameHurtOnce) {
  const int k = addEnemy(6, {0, 1000, 8000});
  for (size_t i : {17u, 18u, 19u}) {
    // Records 17, 18 and 19 lie 50, 100 and 150 from the tank, all fully grown.
    dv::NeedleMine& m = lyingMine(enemy(k), i, 50.0f * float(i - 16));
    m.triggered = true;
    m.needleGrowth = 4;
  }
  frame();
  EXPECT_EQ(tank->hp, 80);
  EXPECT_EQ(tank->invulnerableTimer, 60);
}

TEST_F(MineLayer, AMineThatExpiresInFlightNeverLands) {
  // The floor is far below, so the mine cannot land within its life.
  useStage("far_floor", stage_mesh::floorAt(-100000));
  dv::NeedleMine m;
  dv::launchNeedleMine(m, {0, 5000, 0});
  for (int f = 0; f < 200; ++f) dv::updateNeedleMine(m);
  EXPECT_FALSE(m.active);
  EXPECT_FALSE(m.landed);
}

}  // namespace
}  // namespace weapons_test
