// Whole games through dorvane-sim with the generated assets: an idle tank in
// a Normal game is worn down by chasers, and a bonus game fills its pool
// with oranges. Skipped when the assets or the simulator are missing.
#include <set>

#include "sim_fixture.h"

namespace {

using namespace sim_fixture;

TEST_F(SimGame, IdleTankInANormalGameIsWornDownByChasers) {
  const auto lines = run(startMode(1) + "wait 9000\nclose\n", 7);
  ASSERT_FALSE(lines.empty());
  long long previousHp = 100;
  bool sawChaser = false;
  for (const std::string& line : lines) {
    EXPECT_EQ(intField(line, "mode"), 1);
    const long long clock = intField(line, "frameClock");
    const long long hp = intField(line, "hp", line.find("\"player\":"));
    // Only chasers can hurt an idle tank this early: every loss is 1 or 3.
    if (hp < previousHp) {
      EXPECT_TRUE(previousHp - hp == 1 || previousHp - hp == 3) << "frame " << clock;
    }
    previousHp = hp;
    for (int type : enemyTypes(line)) {
      if (clock < 1801) { EXPECT_EQ(type, 1) << "frame " << clock; }
      sawChaser = sawChaser || type == 1;
    }
  }
  EXPECT_TRUE(sawChaser);
  EXPECT_LE(previousHp, 0) << "the game ended without a game over";
  EXPECT_LT(lines.size(), 9000u);
}

TEST_F(SimGame, BonusGameFillsThePoolWithOrangesOnly) {
  const auto lines = run(startMode(3) + "wait 520\nclose\n", 3);
  ASSERT_GT(lines.size(), 470u);
  long long poolAt460 = 0, largest = 0;
  std::set<int> types;
  for (const std::string& line : lines) {
    EXPECT_EQ(intField(line, "mode"), 3);
    const long long clock = intField(line, "frameClock");
    const long long pool = intField(line, "enemyPoolSize");
    if (clock == 460) poolAt460 = pool;
    largest = std::max(largest, pool);
    for (int type : enemyTypes(line)) types.insert(type);
  }
  EXPECT_EQ(poolAt460, 500);
  EXPECT_EQ(largest, 500);
  EXPECT_EQ(types, std::set<int>{4});
}

}  // namespace
