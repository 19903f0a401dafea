// The touch between enemies and the tank: push from the lowest index, one
// damage per frame, and no invalid push for centres on one vertical line.
#include "enemies/enemy_factory.h"
#include "enemy_fixture.h"
#include "gameplay/body_contact.h"

namespace {

using dv::Enemy;
using pf::Vec3;

class BodyContact : public fixtures::GameWorld {
 protected:
  int add(int type, Vec3 position, int contactDamage) {
    Enemy e = dv::makeEnemy(type, position);
    e.active = true;
    e.contactDamage = contactDamage;
    world().enemies.push_back(std::move(e));
    return int(world().enemies.size()) - 1;
  }
};

TEST_F(BodyContact, LowestIndexPushesAndOnlyTheFirstDamageCounts) {
  player().position = {0, 100, 0};
  add(1, {100, 100, 0}, 20);  // index 0, overlap 140 - 100 = 40, pushes -X
  add(1, {0, 100, 90}, 3);    // index 1, overlap 50, pushes -Z; visited first
  add(1, {0, 100, 5000}, 7);  // far away
  dv::applyBodyContacts();
  EXPECT_EQ(player().hp, 97);
  EXPECT_EQ(player().invulnerableTimer, 9);
  EXPECT_NEAR(player().contactPush.x, -40.0f, 1e-4f);
  EXPECT_EQ(player().contactPush.y, 0.0f);
  EXPECT_NEAR(player().contactPush.z, 0.0f, 1e-4f);
}

TEST_F(BodyContact, HarmlessEnemiesStillPushAndTouchingIsStrict) {
  player().position = {0, 100, 0};
  const int k = add(3, {0, 100, -158}, 0);  // radius 58 + 100 = 158: just not touching
  dv::applyBodyContacts();
  EXPECT_TRUE(player().contactPush == (Vec3{0, 0, 0}));
  world().enemies[size_t(k)].position.z = -150;
  dv::applyBodyContacts();
  EXPECT_NEAR(player().contactPush.z, 8.0f, 1e-4f);
  EXPECT_EQ(player().hp, 100);
  EXPECT_EQ(player().invulnerableTimer, 0);
}

TEST_F(BodyContact, OrangeContactCostsTwentyAndSixtyFramesOfProtection) {
  player().position = {0, 100, 0};
  add(4, {150, 100, 0}, 20);
  dv::applyBodyContacts();
  EXPECT_EQ(player().hp, 80);
  EXPECT_EQ(player().invulnerableTimer, 60);
  dv::applyBodyContacts();  // still protected
  EXPECT_EQ(player().hp, 80);
  EXPECT_EQ(player().invulnerableTimer, 60);
}

TEST_F(BodyContact, CentresOnOneVerticalLineGiveNoPush) {
  player().position = {10, 100, 10};
  add(1, {10, 200, 10}, 1);   // index 0: straight above
  add(1, {60, 100, 10}, 1);   // index 1: pushes -X, overwritten by index 0
  dv::applyBodyContacts();
  EXPECT_TRUE(pf::isFinite(player().contactPush));
  EXPECT_TRUE(player().contactPush == (Vec3{0, 0, 0}));
  EXPECT_EQ(player().hp, 99);
}

TEST_F(BodyContact, InactiveEnemiesDoNotTouch) {
  player().position = {0, 100, 0};
  const int k = add(1, {0, 100, 50}, 3);
  world().enemies[size_t(k)].active = false;
  player().contactPush = {5, 5, 5};
  dv::applyBodyContacts();
  EXPECT_TRUE(player().contactPush == (Vec3{0, 0, 0}));
  EXPECT_EQ(player().hp, 100);
}

}  // namespace
