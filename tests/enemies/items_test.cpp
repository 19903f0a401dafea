// The item pool and the drops of dying enemies.
#include "enemy_fixture.h"
#include "items/item_pool.h"

namespace {

using dv::Item;

class ItemPool : public fixtures::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // The item pool is rebuilt before each test, so drops always start from an all-inactive pool.
    dv::buildItemPool(world());
  }
};

TEST_F(ItemPool, HoldsFiftyOneInactiveRecordsOfEachKindInOrder) {
  // 459 records are nine kinds of 51 each, with kind = index / 51. For example, index 152 is kind
  // 2 and index 153 is kind 3.
  ASSERT_EQ(world().items.size(), 459u);
  for (size_t i = 0; i < world().items.size(); ++i) {
    EXPECT_EQ(world().items[i].kind, int(i / 51));
    EXPECT_FALSE(world().items[i].active);
    EXPECT_EQ(world().items[i].spinAngle, 0.0f);
  }
}

TEST(LootTable, KindsByEnemyTypeAndRoll) {
  // Rolls 0..19 for each type, as the drop tables give them (-1: nothing).
  const int chaser[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 5, 5, -1, -1, -1, -1, -1, -1};
  const int apple[20] = {2, 2, 2, 2, 2, 2, 2, 2, 7, 7, 7, 7, 8, 8, 8, 8, 4, 4, 4, 4};
  const int armed[20] = {3, 3, 3, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, -1, -1, -1, -1, -1, -1};
  for (int r = 0; r < 20; ++r) {
    EXPECT_EQ(dv::lootKindFor(1, r), chaser[r]) << r;
    EXPECT_EQ(dv::lootKindFor(2, r), apple[r]) << r;
    // Types 3, 5 and 6 share a single drop table.
    for (int type : {3, 5, 6}) EXPECT_EQ(dv::lootKindFor(type, r), armed[r]) << type << " " << r;
    EXPECT_EQ(dv::lootKindFor(4, r), -1);
  }
}

TEST_F(ItemPool, DropTakesTheHighestFreeRecordAndAlwaysDrawsOnce) {
  dv::Enemy apple;
  apple.type = 2;  // never an empty roll
  apple.position = {10, 20, 30};
  for (int n = 0; n < 60; ++n) {
    const uint64_t before = draws();
    dv::dropEnemyLoot(apple);
    // One random draw per drop, whatever kind the roll picks.
    EXPECT_EQ(draws() - before, 1u);
  }
  int active = 0;
  for (const Item& item : world().items) {
    if (!item.active) continue;
    ++active;
    // Each drop sits at the enemy's position raised by 30 on y (20 to 50) with a life of 1500.
    EXPECT_TRUE(item.position == (pf::Vec3{10, 50, 30}));
    EXPECT_EQ(item.lifeTimer, 1500);
  }
  EXPECT_EQ(active, 60);
  // The first score_H drop went to the last record of its kind.
  EXPECT_TRUE(world().items[3 * 51 - 1].active);
}

TEST_F(ItemPool, AFullKindDropsNothing) {
  // With every record active there is no free slot, so no record receives a drop's 1500 life
  // timer.
  for (Item& item : world().items) item.active = true;
  dv::Enemy chaser;
  chaser.type = 1;
  dv::dropEnemyLoot(chaser);
  for (const Item& item : world().items) EXPECT_NE(item.lifeTimer, 1500);
}

TEST_F(ItemPool, PickupsApplyTheirCappedEffects) {
  struct Case {
    int mode, kind, hpBefore, chargeBefore, hpAfter, chargeAfter;
  };
  // Traced results: Normal small HP takes 95 to 100, and Hard HP takes 80 to 100. Easy HP lifts
  // 100 to 160, while 200 stays 200 under Easy small HP. Both charge kinds end at 300.
  const Case cases[] = {
      {dv::MODE_EASY, dv::ITEM_SMALL_HP, 200, 0, 200, 0},  {dv::MODE_NORMAL, dv::ITEM_SMALL_HP, 95, 0, 100, 0},
      {dv::MODE_EASY, dv::ITEM_HP, 100, 0, 160, 0},        {dv::MODE_HARD, dv::ITEM_HP, 80, 0, 100, 0},
      {dv::MODE_NORMAL, dv::ITEM_SMALL_CHARGE, 100, 250, 100, 300},
      {dv::MODE_NORMAL, dv::ITEM_CHARGE, 100, 12, 100, 300},
  };
  for (const Case& c : cases) {
    game().mode = c.mode;
    player().hp = c.hpBefore;
    player().bombCharge = c.chargeBefore;
    player().position = {0, 0, 0};
    // The tank at the origin is within pickup range, so the first updateItem collects the item and
    // deactivates it. The next case therefore starts with no active item.
    dv::spawnItem(world(), c.kind, 0, 100, 0);  // floats at 130: within 150
    for (Item& item : world().items) dv::updateItem(item);
    EXPECT_EQ(player().hp, c.hpAfter) << "kind " << c.kind;
    EXPECT_EQ(player().bombCharge, c.chargeAfter) << "kind " << c.kind;
    for (const Item& item : world().items) EXPECT_FALSE(item.active);
  }
}

}  // namespace
