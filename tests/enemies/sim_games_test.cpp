// Whole games through dorvane-sim with the generated assets: an idle tank in
// a Normal game is worn down by chasers, and a bonus game fills its pool
// with oranges. Skipped when the assets or the simulator are missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRunDir = DORVANE_RUN_DIR;
const fs::path kSim = fs::path(DORVANE_BINARY_DIR) / "src" / "dorvane-sim";

// The integer after "key": at or after `from`; `found` tells whether it was there.
long long intAfter(const std::string& line, const std::string& key, size_t from, bool& found) {
  const std::string pattern = "\"" + key + "\":";
  const size_t at = line.find(pattern, from);
  found = at != std::string::npos;
  return found ? std::atoll(line.c_str() + at + pattern.size()) : 0;
}

long long intField(const std::string& line, const std::string& key, size_t from = 0) {
  bool found = false;
  const long long v = intAfter(line, key, from, found);
  EXPECT_TRUE(found) << key;
  return v;
}

// Types of the active enemies written in one trace line.
std::vector<int> enemyTypes(const std::string& line) {
  std::vector<int> types;
  const size_t begin = line.find("\"enemies\":[");
  const size_t end = line.find("\"items\":[", begin);
  size_t at = begin;
  while (true) {
    at = line.find("\"type\":", at + 1);
    if (at == std::string::npos || at > end) break;
    types.push_back(std::atoi(line.c_str() + at + 7));
  }
  return types;
}

class SimGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kRunDir / "model" / "table_BIG.mqo") || !fs::exists(kRunDir / "sound") ||
        !fs::exists(kRunDir / "image"))
      GTEST_SKIP() << "no generated assets in " << kRunDir;
    if (!fs::exists(kSim)) GTEST_SKIP() << "no simulator at " << kSim;
    dir_ = fs::temp_directory_path() /
           ("dorvane_enemy_sim_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* sub : {"model", "image", "sound"}) fs::create_directory_symlink(kRunDir / sub, dir_ / sub);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the simulator with `script` and returns the trace, one line per frame of play.
  std::vector<std::string> run(const std::string& script, int seed) {
    const fs::path scriptPath = dir_ / "script.txt", tracePath = dir_ / "trace.jsonl";
    std::ofstream(scriptPath) << script;
    const std::string command = kSim.string() + " --seed " + std::to_string(seed) + " --script " +
                                scriptPath.string() + " --trace " + tracePath.string() + " --dir " +
                                dir_.string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> lines;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

// Title menu: Enter opens the mode list, Down moves to the mode, Enter starts.
std::string startMode(int downs) {
  std::string s = "wait 30\ntap enter 3\nwait 15\n";
  for (int i = 0; i < downs; ++i) s += "tap down 3\nwait 15\n";
  return s + "tap enter 3\n";
}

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
