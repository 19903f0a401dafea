// The missile tank and its homing missiles over a flat floor.
#include <cmath>

#include "enemies/types/enemy_types.h"
#include "weapon_fixture.h"
#include "weapons/missiles.h"

namespace weapons_test {
namespace {

using pf::Vec3;

class MissileTank : public WeaponTest {
 protected:
  // An attacking tank `d` units along +X from the tank, level with it.
  int attacker(float d, Vec3 velocity = {0, 0, 20}) {
    const int k = addEnemy(3, {d, TANK_Y, 0});
    enemy(k).state = dv::STATE_ATTACK;
    enemy(k).model = enemy(k).openModel;
    enemy(k).velocity = velocity;
    return k;
  }
  static int flying(const dv::Enemy& e) {
    int n = 0;
    for (const dv::Missile& m : e.missiles) n += m.active ? 1 : 0;
    return n;
  }
  // Runs frames until no missile of `e` flies or explodes (at most `limit`).
  void untilQuiet(const dv::Enemy& e, int limit = 700) {
    for (int i = 0; i < limit; ++i) {
      bool busy = false;
      for (const dv::Missile& m : e.missiles) busy = busy || m.active || m.exploding;
      if (!busy) return;
      frame();
    }
    FAIL() << "missiles still busy after " << limit << " frames";
  }
  // A missile of its own, homing (past the climb), not tied to an owner.
  dv::Missile homing(Vec3 at, Vec3 velocity, Vec3 target, int lifeTimer = 300) {
    dv::Missile m;
    m.active = true;
    m.position = at;
    m.velocity = velocity;
    m.target = target;
    m.lifeTimer = lifeTimer;
    return m;
  }
};

TEST_F(MissileTank, SteersByItsDistanceToTheTank) {
  struct Case {
    float d;
    float expectX;  // sign of the new velocity's x: -1 approach, 0 circle, +1 back off
  };
  for (const Case& c : {Case{1899.9f, 1}, Case{1900, 0}, Case{2100, 0}, Case{2100.1f, -1}}) {
    SCOPED_TRACE(c.d);
    world.enemies.clear();
    const int k = attacker(c.d);
    dv::updateMissileTank(enemy(k));
    const Vec3 v = enemy(k).velocity;
    EXPECT_NEAR(pf::length(v), 20.0f, 1e-3f);
    EXPECT_EQ(v.y, 0.0f);
    // From (0, 0, 20): approach adds (-5, 0, 0), circling (0, 0, 5), backing off (4, 0, 0).
    const float want = c.expectX < 0 ? -5.0f / std::sqrt(425.0f) * 20 : c.expectX > 0 ? 4.0f / std::sqrt(416.0f) * 20 : 0;
    EXPECT_NEAR(v.x, want, 1e-4f);
  }
}

TEST_F(MissileTank, VolleysOnThe240thAttackingFrameThenEvery241) {
  const int k = addEnemy(3, {2000, TANK_Y, 0});
  enemy(k).state = dv::STATE_ALERTED;
  frame();  // the alert frame only opens the hatch
  std::vector<int> volleys;
  for (int f = 1; f <= 750; ++f) {
    frame();
    if (soundStarts("sound/missile.mp3") > 0) volleys.push_back(f);
  }
  EXPECT_EQ(volleys, (std::vector<int>{240, 481, 722}));
}

TEST_F(MissileTank, AVolleyIsSixMissilesOrTenOnHard) {
  for (int mode : {dv::MODE_EASY, dv::MODE_NORMAL, dv::MODE_HARD}) {
    SCOPED_TRACE(mode);
    game.mode = mode;
    world.enemies.clear();
    const int k = attacker(2000);
    enemy(k).attackTimer = 240;
    dv::updateMissileTank(enemy(k));
    EXPECT_EQ(flying(enemy(k)), mode == dv::MODE_HARD ? 10 : 6);
    EXPECT_EQ(enemy(k).attackTimer, 0);
    // The last records are taken first.
    EXPECT_TRUE(enemy(k).missiles.back().active);
    EXPECT_FALSE(enemy(k).missiles.front().active);
  }
}

TEST_F(MissileTank, NeverAlertedNeverFires) {
  const int k = addEnemy(3, {3000, TANK_Y, 0});
  for (int f = 0; f < 600; ++f) frame();
  EXPECT_EQ(enemy(k).state, dv::STATE_IDLE);
  EXPECT_EQ(flying(enemy(k)), 0);
  EXPECT_EQ(enemy(k).attackTimer, 1);
  EXPECT_EQ(enemy(k).model, enemy(k).closedModel);
}

TEST_F(MissileTank, TheFrameAfterAnAlertOnlyOpensTheHatch) {
  const int k = addEnemy(3, {2000, 73 - 0.01f, 0});  // standing on the floor
  enemy(k).state = dv::STATE_ALERTED;
  enemy(k).velocity = {7, 0, 3};
  const Vec3 before = enemy(k).position;
  dv::updateMissileTank(enemy(k));
  EXPECT_EQ(enemy(k).state, dv::STATE_ATTACK);
  EXPECT_EQ(enemy(k).model, enemy(k).openModel);
  EXPECT_EQ(enemy(k).position.x, before.x);
  EXPECT_EQ(enemy(k).position.z, before.z);
  EXPECT_NEAR(enemy(k).position.y, before.y, 1e-3f);
  EXPECT_EQ(enemy(k).velocity, (Vec3{7, 0, 3}));
  EXPECT_EQ(enemy(k).attackTimer, 1);
}

TEST_F(MissileTank, MissilesClimbFor24FramesThenHomeAtNoMoreThan34) {
  dv::Missile m;
  dv::launchMissile(m, {0, 0, 0}, {0, TANK_Y, 0});
  EXPECT_EQ(m.position, (Vec3{0, 100, 0}));
  const float reach = std::hypot(m.target.x, m.target.z);
  EXPECT_GE(reach, 999.9f);
  EXPECT_LE(reach, 3500.1f);
  EXPECT_EQ(m.target.y, TANK_Y - 75);
  for (int f = 0; f < 24; ++f) {
    dv::updateMissile(m);
    EXPECT_EQ(m.velocity, (Vec3{1, 45, 1}));
  }
  EXPECT_EQ(m.lifeTimer, 576);
  for (int f = 0; f < 200 && m.active; ++f) {
    dv::updateMissile(m);
    EXPECT_LE(pf::length(m.velocity), 34.0f + 1e-3f);
  }
  EXPECT_NE(m.velocity, (Vec3{1, 45, 1}));
}

TEST_F(MissileTank, ATankThatStaysPutIsNeverHurt) {
  for (int volley = 0; volley < 4; ++volley) {
    const int k = attacker(2000);
    enemy(k).attackTimer = 240;
    frame();
    ASSERT_EQ(flying(enemy(k)), 6);
    untilQuiet(enemy(k));
  }
  EXPECT_EQ(tank->hp, 100);
}

TEST_F(MissileTank, StrikesAreMeasuredAtTheTarget) {
  struct Case {
    const char* name;
    Vec3 at, velocity, target;
    int invulnerable;
    int hpAfter, invulnerableAfter;
  };
  const Vec3 nearTank{0, TANK_Y - 75, 0};
  const Case cases[] = {
      // It meets the floor 5000 away, yet the blast is measured at its target.
      {"hits the table far off", {5000, 30, 0}, {0, -34, 0}, nearTank, 0, 95, 15},
      {"arrives at its target", {0, TANK_Y - 75 + 60, 0}, {0, -34, 0}, nearTank, 0, 95, 15},
      {"target just inside the reach", {0, 300, 0}, {0, -34, 0}, {149.9f, TANK_Y, 0}, 0, 95, 15},
      {"target at the reach", {0, 300, 0}, {0, -34, 0}, {150, TANK_Y, 0}, 0, 100, 0},
      {"tank still protected", {0, TANK_Y - 75 + 60, 0}, {0, -34, 0}, nearTank, 7, 100, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tank->hp = 100;
    tank->invulnerableTimer = c.invulnerable;
    dv::Missile m = homing(c.at, c.velocity, c.target);
    // It arrives or meets the floor within a few frames.
    for (int f = 0; f < 20 && m.active; ++f) dv::updateMissile(m);
    EXPECT_FALSE(m.active);
    EXPECT_TRUE(m.exploding);
    EXPECT_EQ(tank->hp, c.hpAfter);
    EXPECT_EQ(tank->invulnerableTimer, c.invulnerableAfter);
  }
}

TEST_F(MissileTank, ExpiryExplodesWithSoundButNoBlast) {
  // Its last frame of flight, right above the tank, far from its target.
  const dv::Missile m = homing({0, TANK_Y + 1000, 0}, {0, 0, 0}, {0, 5000, 0}, 1);
  const int k = addEnemy(3, {0, 1000, 9000});
  enemy(k).missiles[0] = m;
  frame();
  EXPECT_FALSE(enemy(k).missiles[0].active);
  EXPECT_TRUE(enemy(k).missiles[0].exploding);
  EXPECT_EQ(soundStarts("sound/explode.mp3"), 1);
  EXPECT_EQ(tank->hp, 100);
  // The explosion shows for 8 counts of the shared counter, then frees the record.
  int shown = 1;
  while (enemy(k).missiles[0].exploding && shown < 20) {
    frame();
    ++shown;
  }
  EXPECT_EQ(shown, 8);
  EXPECT_EQ(dv::missileExplosionCounter(), 0);
}

TEST_F(MissileTank, MissilesOfADeadTankFinishAndTheirStrikesCount) {
  const int k = attacker(2000);
  enemy(k).attackTimer = 240;
  frame();
  ASSERT_EQ(flying(enemy(k)), 6);
  // One of them aimed right at the tank.
  enemy(k).missiles.back().target = tank->position + Vec3{0, -75, 0};
  enemy(k).state = dv::STATE_DEAD;
  frame();
  EXPECT_FALSE(enemy(k).active);
  EXPECT_EQ(soundStarts("sound/death.mp3"), 1);
  untilQuiet(enemy(k));
  EXPECT_EQ(tank->hp, 95);
}

}  // namespace
}  // namespace weapons_test
