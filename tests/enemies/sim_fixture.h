// Whole games through dorvane-sim with the generated assets: a fresh run
// folder per test, the simulator run on a script, the trace read back line
// by line. Tests skip when the assets or the simulator are missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sim_fixture {

namespace fs = std::filesystem;

inline const fs::path kRunDir = DORVANE_RUN_DIR;
inline const fs::path kSim = fs::path(DORVANE_BINARY_DIR) / "src" / "dorvane-sim";

// The integer after "key": at or after `from`; `found` tells whether it was there.
inline long long intAfter(const std::string& line, const std::string& key, size_t from, bool& found) {
  const std::string pattern = "\"" + key + "\":";
  const size_t at = line.find(pattern, from);
  found = at != std::string::npos;
  return found ? std::atoll(line.c_str() + at + pattern.size()) : 0;
}

inline long long intField(const std::string& line, const std::string& key, size_t from = 0) {
  bool found = false;
  const long long v = intAfter(line, key, from, found);
  EXPECT_TRUE(found) << key;
  return v;
}

// Types of the active enemies written in one trace line.
inline std::vector<int> enemyTypes(const std::string& line) {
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
inline std::string startMode(int downs) {
  std::string s = "wait 30\ntap enter 3\nwait 15\n";
  for (int i = 0; i < downs; ++i) s += "tap down 3\nwait 15\n";
  return s + "tap enter 3\n";
}

}  // namespace sim_fixture
