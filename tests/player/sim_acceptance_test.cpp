// The simulator end to end: a Normal game started from the title menu with W
// held for 120 frames (tests/player/scripts/drive_forward.sim), read back
// from the trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TankLine {
  int mode = -1;
  float position[3] = {}, velocity[3] = {};
  int hp = 0, jumpEnergy = 0;
};

// Reads `"key":` followed by numbers inside `text`, starting at `from`.
bool numbersAfter(const std::string& text, size_t from, const char* key, float* out, int count) {
  const std::string needle = std::string("\"") + key + "\":";
  size_t at = text.find(needle, from);
  if (at == std::string::npos) return false;
  const char* p = text.c_str() + at + needle.size();
  for (int i = 0; i < count; ++i) {
    while (*p == '[' || *p == ',' || *p == ' ') ++p;
    char* end = nullptr;
    out[i] = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
  }
  return true;
}

bool parseLine(const std::string& text, TankLine& line) {
  float mode = 0, hp = 0, energy = 0;
  const size_t player = text.find("\"player\":{");
  if (player == std::string::npos || !numbersAfter(text, 0, "mode", &mode, 1)) return false;
  line.mode = int(mode);
  if (!numbersAfter(text, player, "position", line.position, 3)) return false;
  if (!numbersAfter(text, player, "velocity", line.velocity, 3)) return false;
  if (!numbersAfter(text, player, "hp", &hp, 1)) return false;
  if (!numbersAfter(text, player, "jumpEnergy", &energy, 1)) return false;
  line.hp = int(hp);
  line.jumpEnergy = int(energy);
  return true;
}

TEST(SimAcceptance, HoldingWFromTheStartOfANormalGameDrivesTowardTheOrigin) {
  const fs::path sim = fs::path(DORVANE_BINARY_DIR) / "src" / "dorvane-sim";
  const fs::path run = DORVANE_RUN_DIR;
  if (!fs::exists(sim) || !fs::exists(run / "model" / "table_BIG.mqo")) {
    GTEST_SKIP() << "dorvane-sim or the generated assets are missing";
  }
  // A working folder of its own: the assets linked in, no save file touched.
  const fs::path dir = fs::temp_directory_path() / ("dorvane_tank_sim_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* sub : {"model", "image", "sound"}) {
    std::error_code ec;
    fs::create_directory_symlink(run / sub, dir / sub, ec);
  }
  const fs::path trace = dir / "trace.jsonl";
  const fs::path script = fs::path(DORVANE_SOURCE_DIR) / "tests/player/scripts/drive_forward.sim";
  // Seed 2: on some seeds a wandering chaser meets the tank near the spawn
  // area after about 110 frames, which is the enemies' business, not this run's.
  const std::string command = "\"" + sim.string() + "\" --seed 2 --dir \"" + dir.string() + "\" --script \"" +
                              script.string() + "\" --trace \"" + trace.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(trace);
  std::vector<TankLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    EXPECT_EQ(text.find("null"), std::string::npos) << "a value that is not finite: " << text;
    TankLine line;
    ASSERT_TRUE(parseLine(text, line)) << text;
    lines.push_back(line);
  }
  fs::remove_all(dir);
  ASSERT_GT(lines.size(), 121u);

  // The first frame starts from the reset point, (3000, 200, 3000).
  EXPECT_NEAR(lines[0].position[0], 3000.9f, 1e-3f);
  EXPECT_EQ(lines[0].position[1], 200.0f);
  EXPECT_EQ(lines[0].position[2], 3000.0f);

  size_t first = 0;
  while (first < lines.size() && std::hypot(lines[first].velocity[0], lines[first].velocity[2]) < 24.99f) ++first;
  ASSERT_GE(first, 1u);  // the first frame still coasts from the reset velocity
  ASSERT_LE(first, 3u);
  const float toOrigin = 0.70710677f;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TankLine& l = lines[i];
    EXPECT_EQ(l.mode, 1);
    EXPECT_EQ(l.hp, 100) << i;
    EXPECT_EQ(l.jumpEnergy, 120) << i;
    if (i < first || i >= first + 120) continue;
    const float speed = std::hypot(l.velocity[0], l.velocity[2]);
    EXPECT_NEAR(speed, 25.0f, 1e-3f) << i;
    const float step = std::hypot(l.position[0] - lines[i - 1].position[0], l.position[2] - lines[i - 1].position[2]);
    EXPECT_NEAR(step, 25.0f, 1e-3f) << i;
    const float heading = -(l.velocity[0] + l.velocity[2]) * toOrigin / speed;
    EXPECT_GT(heading, i < first + 40 ? 0.9f : 0.9999f) << i;
    if (i >= first + 20) {
      EXPECT_NEAR(l.position[1], 124.0f, 1e-3f) << i;  // landed from 200
    }
  }
  // W released: coasting at 0.9 of the speed.
  EXPECT_NEAR(std::hypot(lines[first + 120].velocity[0], lines[first + 120].velocity[2]), 22.5f, 1e-3f);
}

}  // namespace
