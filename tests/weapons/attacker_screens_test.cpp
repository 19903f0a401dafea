// The four enemies that attack from afar or burst, on the real backend
// (needs a display; the test command runs under Xvfb) over the generated
// table: a missile volley and its strikes, a lobbed bomb and its burst,
// needle mines, and gas apples idle, chasing and bursting. Screenshots go to
// <build>/screenshots/attackers_*.png for a look by eye.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/enemy_alerts.h"
#include "play_screens.h"

namespace {

using pf::Vec3;
using screens::changed;
using screens::Pixels;

constexpr float PI = 3.14159265f;

class AttackerScreens : public screens::PlayScreens {
 protected:
  AttackerScreens() : PlayScreens("attackers") {}
  void SetUp() override {
    PlayScreens::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The tank near a corner, looking across the table toward its centre.
    place({3000, 124, 3000}, 3 * PI / 4);
  }

  // A point on the table `ahead` units along the aim and `across` to its right.
  Vec3 onTable(float ahead, float across, float height) const {
    const Vec3 side{tank->aimDir.z, 0, -tank->aimDir.x};
    Vec3 p = tank->position + ahead * Vec3{tank->aimDir.x, 0, tank->aimDir.z} + across * side;
    p.y = height;
    return p;
  }
  dv::Enemy& add(int type, Vec3 at, int state) {
    world.enemies.push_back(dv::makeEnemy(type, at));
    dv::Enemy& e = world.enemies.back();
    e.active = true;
    if (type == 2) {
      dv::setState(e, state);
    } else {
      e.state = state;
    }
    return e;
  }
};

TEST_F(AttackerScreens, MissileVolleyAndStrikes) {
  const Pixels calm = frames(5);
  dv::Enemy& launcher = add(3, onTable(1800, 300, 73), dv::STATE_ALERTED);
  launcher.attackTimer = 240;
  launcher.velocity = {0, 0, 0};
  frames(2);  // the hatch opens, then the volley goes up
  ASSERT_EQ(launcher.model, launcher.openModel);
  int flying = 0;
  for (size_t i = 0; i < launcher.missiles.size(); ++i) {
    dv::Missile& m = launcher.missiles[i];
    if (!m.active) continue;
    // Targets spread across the view, so the markers show.
    m.target = onTable(700 + 120 * float(flying), -450 + 180 * float(flying), 49);
    ++flying;
  }
  ASSERT_EQ(flying, 6);
  const Pixels climbing = frames(12);
  save(climbing, "missile_volley");
  EXPECT_GT(changed(calm, climbing, 0, 0, 640, 480), 1500);

  int waited = 0;
  auto exploding = [&] {
    int n = 0;
    for (const dv::Missile& m : launcher.missiles) n += m.exploding ? 1 : 0;
    return n;
  };
  while (exploding() < 2 && waited++ < 200) frame();
  ASSERT_GE(exploding(), 2);
  const Pixels strikes = frames(5);
  save(strikes, "missile_explosions");
  EXPECT_GT(changed(calm, strikes, 0, 0, 640, 480), 1500);
}

TEST_F(AttackerScreens, LobbedBombAndBurst) {
  const Pixels calm = frames(5);
  dv::Enemy& beetle = add(5, onTable(1300, 900, 73), dv::STATE_ATTACK);
  beetle.attackTimer = 90;
  frames(1);
  ASSERT_TRUE(beetle.bombs.back().active);
  // The tank backs off after the throw, so the bomb comes down ahead of it.
  place(onTable(-700, 0, 124), 3 * PI / 4);
  const Pixels arc = frames(12);
  save(arc, "bomb_in_arc");
  EXPECT_GT(changed(calm, arc, 0, 0, 640, 480), 300);
  int waited = 0;
  while (!beetle.bombs.back().bursting && waited++ < 60) frame();
  ASSERT_TRUE(beetle.bombs.back().bursting);
  const Pixels burst = frames(9);
  save(burst, "bomb_burst");
  EXPECT_GT(changed(calm, burst, 0, 0, 640, 480), 2000);
}

TEST_F(AttackerScreens, NeedleMinesAroundTheTank) {
  const Pixels calm = frames(5);
  dv::Enemy& layer = add(6, onTable(2600, -200, 68), dv::STATE_IDLE);
  const Vec3 spots[] = {onTable(700, -400, 5), onTable(900, 250, 5), onTable(1300, -100, 5),
                        onTable(1700, 500, 5), onTable(550, 600, 5), onTable(320, 0, 5)};
  for (size_t i = 0; i < std::size(spots); ++i) {
    dv::NeedleMine& m = layer.needles[i];
    m.active = m.landed = true;
    m.triggered = false;
    m.needleGrowth = 0;
    m.lifeTimer = 200;
    m.position = spots[i];
  }
  const Pixels lying = frames(3);
  save(lying, "mines_lying");
  EXPECT_GT(changed(calm, lying, 0, 0, 640, 480), 300);
  // The tank rolls up to the nearest: triggered, its needles out.
  place(onTable(120, 0, 124), 3 * PI / 4);
  const Pixels triggered = frames(5);
  save(triggered, "mine_triggered");
  EXPECT_TRUE(layer.needles[5].triggered);
  EXPECT_EQ(layer.needles[5].needleGrowth, 4);
}

TEST_F(AttackerScreens, GasApplesIdleChasingAndBursting) {
  const Pixels calm = frames(5);
  add(2, onTable(1400, -500, 73), dv::STATE_IDLE);
  add(2, onTable(1700, 200, 73), dv::STATE_IDLE);
  dv::Enemy& idle = add(2, onTable(700, -170, 73), dv::STATE_IDLE);
  dv::Enemy& runner = add(2, onTable(700, 170, 73), dv::STATE_ATTACK);
  // Creeping on a long fuse, facing the tank, so its chase motion shows
  // beside the idle one.
  runner.speed = 1;
  runner.hp = 10000;
  const Pixels apples = frames(20);
  save(apples, "apples_idle_and_chasing");
  EXPECT_GT(changed(calm, apples, 0, 0, 640, 480), 2000);
  EXPECT_EQ(idle.animIndex, 0);
  EXPECT_EQ(runner.animIndex, 2);

  runner.hp = 1;  // the fuse runs out: a harmless cloud at this distance
  int waited = 0;
  while (runner.state != dv::STATE_DEAD && waited++ < 5) frame();
  ASSERT_EQ(runner.state, dv::STATE_DEAD);
  const Pixels cloud = frames(8);
  save(cloud, "gas_cloud");
  EXPECT_GT(changed(apples, cloud, 320, 100, 640, 400), 500);
}

}  // namespace
