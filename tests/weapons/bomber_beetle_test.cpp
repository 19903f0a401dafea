// The bomber beetle and its lobbed bombs over a flat floor.
#include <cmath>

#include "enemies/types/enemy_types.h"
#include "platform/core/audio/sound_store.h"
#include "weapon_fixture.h"
#include "weapons/lobbed_bombs.h"

namespace weapons_test {
namespace {

using pf::Vec3;

class BomberBeetle : public WeaponTest {
 protected:
  // An attacking beetle `d` units along +X from the tank, level with it.
  int attacker(float d, Vec3 velocity = {0, 0, 20}) {
    const int k = addEnemy(5, {d, TANK_Y, 0});
    enemy(k).state = dv::STATE_ATTACK;
    enemy(k).velocity = velocity;
    return k;
  }
  static int inUse(const dv::Enemy& e) {
    int n = 0;
    for (const dv::Bomb& b : e.bombs) n += b.active ? 1 : 0;
    return n;
  }
  // The direction the beetle's model faces (its local -Z), horizontal.
  Vec3 facing(const dv::Enemy& e) const {
    const pf::Mat4 m = pf::modelMatrix(e.model);
    return pf::normalize(-pf::transformDirection({0, 0, 1}, m));
  }
};

TEST_F(BomberBeetle, KeepsAbout3000UnitsOff) {
  struct Case {
    float d;
    Vec3 velocity;    // after the update, from (0, 0, 20)
    Vec3 faces;       // the model's facing; (0, 0, 0): not turned this frame
  };
  const float s = 20.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {2899.9f, {10, 0, 0}, {-1, 0, 0}},  // backs away, facing the tank
      {2900, {0, 0, 18}, {0, 0, 0}},       // coasts, not turning
      {3100, {0, 0, 18}, {0, 0, 0}},
      {3100.1f, {-s, 0, s}, {-1 / std::sqrt(2.0f), 0, 1 / std::sqrt(2.0f)}},  // closes in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    world.enemies.clear();
    const int k = attacker(c.d);
    pf::setModelAxes(enemy(k).model, {0, 0, -1}, {0, 1, 0}, 0);  // facing +Z before
    dv::updateBomberBeetle(enemy(k));
    const Vec3 v = enemy(k).velocity;
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
    const Vec3 want = c.faces == Vec3{0, 0, 0} ? Vec3{0, 0, 1} : c.faces;
    const Vec3 f = facing(enemy(k));
    EXPECT_NEAR(f.x, want.x, 1e-4f);
    EXPECT_NEAR(f.z, want.z, 1e-4f);
  }
}

TEST_F(BomberBeetle, CoastingFrom20StopsAfter14Frames) {
  const int k = attacker(3000, {20, 0, 0});
  std::vector<float> speeds;
  for (int f = 0; f < 16; ++f) {
    // Held at 3000 from the tank, whatever it moved.
    placeEnemy(k, {3000, TANK_Y, 0});
    dv::updateBomberBeetle(enemy(k));
    speeds.push_back(pf::length(enemy(k).velocity));
  }
  EXPECT_NEAR(speeds[13], 20 * std::pow(0.9f, 14.0f), 1e-3f);  // about 4.6
  EXPECT_GT(speeds[13], 4.5f);
  EXPECT_EQ(speeds[14], 0.0f);
  EXPECT_EQ(speeds[15], 0.0f);
}

TEST_F(BomberBeetle, ThrowsOnThe90thAttackingFrameThenEvery91) {
  const int k = addEnemy(5, {3000, TANK_Y, 0});
  enemy(k).state = dv::STATE_ALERTED;
  frame();
  EXPECT_EQ(enemy(k).state, dv::STATE_ATTACK);
  std::vector<int> throws;
  for (int f = 1; f <= 300; ++f) {
    frame();
    if (soundStarts("sound/bomb.mp3") > 0) throws.push_back(f);
  }
  EXPECT_EQ(throws, (std::vector<int>{90, 181, 272}));
}

TEST_F(BomberBeetle, ThrowVolumeFallsWithDistance) {
  struct Case {
    float d;
    int volume;  // -1: no sound
  };
  // Beyond 3100 the beetle first closes in by 20, then throws.
  for (const Case& c : {Case{3000, 52}, Case{5020, 10}, Case{5020.5f, -1}}) {
    SCOPED_TRACE(c.d);
    world.enemies.clear();
    const int k = attacker(c.d, {0, 0, 0});
    enemy(k).attackTimer = 90;
    frame();
    EXPECT_EQ(inUse(enemy(k)), 1);
    EXPECT_EQ(soundStarts("sound/bomb.mp3"), c.volume < 0 ? 0 : 1);
    if (c.volume > 0) { EXPECT_EQ(runningGains(enemy(k).weaponSound).back(), pf::volumeGain(c.volume)); }
    pf::stopSound(enemy(k).weaponSound);
  }
}

TEST_F(BomberBeetle, TheBurstReachesStrictlyWithin300) {
  struct Case {
    const char* name;
    float d;  // from the tank to the bomb before its last move
    int invulnerable;
    int hpAfter, invulnerableAfter;
  };
  const Case cases[] = {
      {"just inside", 299.9f, 0, 90, 30},
      {"at the reach", 300, 0, 100, 0},
      {"tank still protected", 100, 9, 100, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tank->hp = 100;
    tank->invulnerableTimer = c.invulnerable;
    dv::Bomb b;
    b.active = true;
    b.lifeTimer = 100;
    // Level with the tank, straight down onto the floor.
    b.position = tank->position + Vec3{c.d, 0, 0};
    b.velocity = {0, -200, 0};
    dv::updateBomb(b);
    EXPECT_TRUE(b.bursting);
    EXPECT_TRUE(b.active);
    EXPECT_EQ(tank->hp, c.hpAfter);
    EXPECT_EQ(tank->invulnerableTimer, c.invulnerableAfter);
  }
}

TEST_F(BomberBeetle, AnAimNearerThan132GetsNoLift) {
  struct Case {
    float d;
    float lift;
  };
  // n = distance / 66 truncated; lift = (n / 2) * 0.8.
  for (const Case& c : {Case{131.9f, 0}, Case{132, 0.8f}, Case{660, 4.0f}}) {
    SCOPED_TRACE(c.d);
    dv::Bomb b;
    const Vec3 aim = tank->position + Vec3{0, -90, 0};
    dv::launchBomb(b, aim + Vec3{c.d, 0, 0});
    EXPECT_EQ(b.lifeTimer, 300);
    EXPECT_TRUE(b.active);
    EXPECT_NEAR(b.velocity.x, -66.0f, 1e-4f);
    EXPECT_NEAR(b.velocity.y, c.lift, 1e-5f);
  }
}

TEST_F(BomberBeetle, ABombOffTheTableIsGoneSilentlyAfter300Frames) {
  useStage("small_table", stage_mesh::quad({-500, 0, -500}, {500, 0, -500}, {500, 0, 500}, {-500, 0, 500}, {0, 1, 0}));
  const int k = addEnemy(5, {3000, 1000, 0});
  enemy(k).bombs[4].active = true;
  enemy(k).bombs[4].lifeTimer = 300;
  enemy(k).bombs[4].position = {3000, 500, 0};
  enemy(k).bombs[4].velocity = {30, 0, 0};
  int frames = 0, sounds = 0;
  while (enemy(k).bombs[4].active && frames < 400) {
    frame();
    ++frames;
    sounds += soundStarts("sound/explode.mp3");
  }
  EXPECT_EQ(frames, 300);
  EXPECT_EQ(sounds, 0);
  EXPECT_FALSE(enemy(k).bombs[4].bursting);
}

TEST_F(BomberBeetle, ABombHittingOnItsLastFrameHurtsButShowsNoBurst) {
  const int k = addEnemy(5, {3000, 1000, 3000});
  dv::Bomb& b = enemy(k).bombs[4];
  b.active = true;
  b.lifeTimer = 1;
  b.position = tank->position + Vec3{0, 50, 0};
  b.velocity = {0, -200, 0};
  frame();
  EXPECT_EQ(tank->hp, 90);
  EXPECT_FALSE(b.active);
  EXPECT_EQ(soundStarts("sound/explode.mp3"), 1);
  // Drawn neither as a bomb nor as a burst.
  EXPECT_EQ(modelDraws(b.model), 0);
}

TEST_F(BomberBeetle, BombsOfADeadBeetleStillLandAndHurt) {
  const int k = attacker(3000, {0, 0, 0});
  enemy(k).attackTimer = 90;
  frame();
  ASSERT_EQ(inUse(enemy(k)), 1);
  enemy(k).state = dv::STATE_DEAD;
  frame();
  EXPECT_FALSE(enemy(k).active);
  int frames = 0;
  while (inUse(enemy(k)) > 0 && frames++ < 400) frame();
  // Aimed at 90 below the tank: it bursts within reach.
  EXPECT_EQ(tank->hp, 90);
}

}  // namespace
}  // namespace weapons_test
