// Which records the scheduler brings to life, by mode, phase, limits and
// time gates, and how many random numbers it draws for them.
#include <array>

#include "enemies/enemy_pool.h"
#include "enemy_fixture.h"
#include "gameplay/spawn_scheduler.h"

namespace {

using dv::Enemy;

class SpawnScheduler : public fixtures::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    dv::buildEnemyPool(world());
  }
  std::array<int, 7> activeByType() const {
    std::array<int, 7> n{};
    for (const Enemy& e : world_->enemies)
      if (e.active) n[size_t(e.type)]++;
    return n;
  }
  // Activates every record except `spare` inactive ones of `type`.
  void fillAllBut(int type, int spare) {
    for (int i = int(world().enemies.size()) - 1; i >= 0; --i) {
      Enemy& e = world().enemies[size_t(i)];
      if (e.type == type && spare > 0) {
        --spare;
        continue;
      }
      e.active = true;
    }
  }
  // Random numbers drawn by one call at the given clock.
  uint64_t drawsOfOneCall(int32_t clockBefore) {
    game().frameClock = clockBefore;
    const uint64_t before = draws();
    dv::scheduleSpawns(game());
    EXPECT_EQ(game().frameClock, clockBefore + 1);
    return draws() - before;
  }
};

TEST_F(SpawnScheduler, OnlyChasersDuringTheFirstThirtySeconds) {
  for (int mode : {dv::MODE_EASY, dv::MODE_NORMAL, dv::MODE_HARD}) {
    for (Enemy& e : world().enemies) e.active = false;
    game().mode = mode;
    game().frameClock = 0;
    for (int frame = 0; frame < 1800; ++frame) dv::scheduleSpawns(game());
    const auto n = activeByType();
    EXPECT_EQ(n[2] + n[3] + n[4] + n[5] + n[6], 0) << "mode " << mode;
    EXPECT_GT(n[1], 0) << "mode " << mode;
    EXPECT_LE(n[1], 7) << "mode " << mode;  // head start 3 of 10
  }
}

TEST_F(SpawnScheduler, BomberBeetlesFirstDrawInTheCallThatReaches1801) {
  game().mode = dv::MODE_NORMAL;
  fillAllBut(5, 5);
  EXPECT_EQ(drawsOfOneCall(1799), 0u);
  fillAllBut(5, 5);
  // Head start 2 of 5: every one of the five inactive beetles draws until
  // the third spawn; at most three can come to life.
  const uint64_t n = drawsOfOneCall(1800);
  EXPECT_GE(n, 3u);
  EXPECT_LE(n, 5u);
}

TEST_F(SpawnScheduler, PhaseSwitchReadsTheClockBeforeTheIncrement) {
  game().mode = dv::MODE_NORMAL;
  fillAllBut(1, 3);  // seven chasers active
  EXPECT_EQ(drawsOfOneCall(14399), 0u);  // early: head start 3 + 7 = the limit
  fillAllBut(1, 3);
  EXPECT_EQ(drawsOfOneCall(14400), 3u);  // late: head start 0
}

TEST_F(SpawnScheduler, NothingSpawnsOnTheLastFrame) {
  game().mode = dv::MODE_HARD;
  EXPECT_EQ(drawsOfOneCall(17999), 0u);
  EXPECT_EQ(activeByType(), (std::array<int, 7>{}));
  EXPECT_GT(drawsOfOneCall(17998), 0u);
}

TEST_F(SpawnScheduler, EarlyEasyHoldsAtMostOneOfTheRareTypes) {
  game().mode = dv::MODE_EASY;
  game().frameClock = 10800;
  for (int frame = 0; frame < 3599; ++frame) {
    dv::scheduleSpawns(game());
    const auto n = activeByType();
    for (int type : {2, 3, 5, 6}) ASSERT_LE(n[size_t(type)], 1) << "type " << type;
    ASSERT_LE(n[1], 7);
    ASSERT_LE(n[4], 3);
  }
  EXPECT_EQ(game().frameClock, 14399);
  const auto n = activeByType();
  for (int type : {2, 3, 5, 6}) EXPECT_EQ(n[size_t(type)], 1) << "type " << type;
}

TEST_F(SpawnScheduler, LateHardFillsEveryTypeToItsLimit) {
  game().mode = dv::MODE_HARD;
  game().frameClock = 14400;
  for (int frame = 0; frame < 3500; ++frame) dv::scheduleSpawns(game());
  EXPECT_EQ(activeByType(), (std::array<int, 7>{0, 10, 5, 5, 10, 5, 5}));
}

TEST_F(SpawnScheduler, BonusModeSpawnsOnlyOrangesWithoutLimit) {
  game().mode = dv::MODE_VELTO;
  game().frameClock = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    dv::growVeltoPool(world());
    int inactiveOranges = 0;
    for (const Enemy& e : world().enemies) inactiveOranges += (!e.active && e.type == 4);
    const uint64_t before = draws();
    dv::scheduleSpawns(game());
    ASSERT_EQ(draws() - before, uint64_t(inactiveOranges)) << "frame " << frame;
  }
  const auto n = activeByType();
  EXPECT_EQ(n[1] + n[2] + n[3] + n[5] + n[6], 0);
  EXPECT_GT(n[4], 10);
  EXPECT_EQ(world().enemies.size(), 500u);
}

}  // namespace
