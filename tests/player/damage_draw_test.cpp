// The damage rule, the blink it causes and what the tank's draw puts on screen.
#include "player/damage.h"
#include "tank_fixture.h"

namespace tank_test {
namespace {

class DamageDrawTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    useStage("floor", floorAt(0));
    placeTank({0, 124, 0});
    frame();
  }
  // Model draws of the last presented frame, in order.
  std::vector<pf::DrawRecord> modelDraws() const {
    std::vector<pf::DrawRecord> out;
    for (const pf::DrawRecord& r : presented())
      if (r.kind == pf::DrawRecord::Kind::Model) out.push_back(r);
    return out;
  }
  bool tankDrawn() const { return drewModel(tank->headModel) && drewModel(tank->bodyModel); }
};

TEST_F(DamageDrawTest, TankModelsAreDrawnTurretFirstAtTheirOrigin) {
  ASSERT_GE(tank->headModel, 0);
  const auto draws = modelDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].handle, tank->headModel);
  EXPECT_EQ(draws[1].handle, tank->bodyModel);
  const pf::Vec3 origin{tank->position.x, tank->position.y - 105.0f, tank->position.z};
  EXPECT_EQ(draws[0].a, origin);
  EXPECT_EQ(draws[1].a, origin);
}

TEST_F(DamageDrawTest, BlinksTwoFramesOffTwoOnAfterAFivePointHit) {
  EXPECT_TRUE(dv::applyDamage(*tank, 5));  // as a missile in the enemy pass would
  EXPECT_EQ(tank->hp, 95);
  EXPECT_EQ(tank->invulnerableTimer, 15);
  struct Expect {
    int timer;
    bool shown;
  };
  const Expect frames[] = {{14, false}, {13, true},  {12, true},  {11, false}, {10, false}, {9, true},
                           {8, true},   {7, false},  {6, false},  {5, true},   {4, true},   {3, false},
                           {2, false},  {1, true},   {0, true},   {0, true},   {0, true}};
  for (const Expect& e : frames) {
    frame();
    EXPECT_EQ(tank->invulnerableTimer, e.timer);
    EXPECT_EQ(tankDrawn(), e.shown) << "timer " << e.timer;
  }
}

TEST_F(DamageDrawTest, OnlyTheFirstHitOfAProtectionCounts) {
  EXPECT_TRUE(dv::applyDamage(*tank, 5));
  EXPECT_FALSE(dv::applyDamage(*tank, 20));  // a second source in the same frame
  EXPECT_EQ(tank->hp, 95);
  EXPECT_EQ(tank->invulnerableTimer, 15);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(dv::applyDamage(*tank, 10));  // does not renew the protection
  EXPECT_EQ(tank->invulnerableTimer, 12);
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_EQ(tank->invulnerableTimer, 0);
  EXPECT_TRUE(dv::applyDamage(*tank, 50));  // a gas apple's burst
  EXPECT_EQ(tank->hp, 45);
  EXPECT_EQ(tank->invulnerableTimer, 150);
  tank->invulnerableTimer = 0;
  EXPECT_TRUE(dv::applyDamage(*tank, 50));
  EXPECT_EQ(tank->hp, -5);  // no lower bound: the game loop ends the game
}

TEST_F(DamageDrawTest, ShotsShellsAndTheirOrderAreDrawnInBothViews) {
  tank->shots[3].active = true;
  tank->shots[3].position = {10, 20, 30};
  tank->shots[250].active = true;
  tank->shots[250].position = {40, 50, 60};
  tank->bombs[7].flying = true;
  tank->bombs[7].position = {70, 80, 90};
  for (int view : {1, -1}) {
    tank->viewMode = view;
    tank->invulnerableTimer = 2;  // a hidden frame of the blink
    tank->draw();
    pf::present();
    const auto draws = modelDraws();
    ASSERT_EQ(draws.size(), 3u) << view;  // never the tank here
    EXPECT_EQ(draws[0].handle, tank->shots[0].model);
    EXPECT_EQ(draws[0].a, (pf::Vec3{40, 50, 60}));  // the last record first
    EXPECT_EQ(draws[1].a, (pf::Vec3{10, 20, 30}));
    EXPECT_EQ(draws[2].handle, tank->bombs[7].shellModel);
    EXPECT_EQ(draws[2].a, (pf::Vec3{70, 80, 90}));
  }
  tank->invulnerableTimer = 0;
  tank->viewMode = -1;
  tank->draw();
  pf::present();
  EXPECT_FALSE(tankDrawn());  // the first-person camera is inside the tank
}

}  // namespace
}  // namespace tank_test
