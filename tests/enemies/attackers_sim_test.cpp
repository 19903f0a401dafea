// Whole games in which the tank lives long enough to meet every enemy type:
// spawn gates, the rhythm of every attacker's weapon, the gas apple's life,
// and a trace without a single non-finite number.
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

#include "sim_fixture.h"

namespace {

using namespace sim_fixture;
using nlohmann::json;

// After the mode is started: hold fire (and W when `drive`), turn the aim by
// `turn` pixels a frame; every `period` frames stand still for `stand`.
std::string playScript(int mode, int frames, int turn, int period, int stand) {
  std::ostringstream s;
  s << startMode(mode) << "wait 30\ndown Z\n";
  for (int t = 0; t < frames; t += period) {
    s << "down W\n";
    for (int i = 0; i < period - stand; ++i) s << "move +" << turn << " 0\nwait 1\n";
    s << "up W\n";
    if (stand > 0) s << "wait " << stand << "\n";
  }
  s << "close\n";
  return s.str();
}

// The frame clock after which each type may spawn.
const std::map<int, int> kGate{{1, 0}, {2, 7200}, {3, 10800}, {4, 3600}, {5, 1800}, {6, 10800}};

// One record's life: its attack frames (attackTimer back to 0 while attacking)
// and, for a mine-layer, the frames on which it threw a mine.
struct Life {
  int type = 0;
  std::vector<long long> attacks, mines;
};

class AttackersSim : public SimGame {
 protected:
  std::vector<json> play(const std::string& script, int seed) {
    std::vector<json> frames;
    for (const std::string& line : run(script, seed)) {
      EXPECT_EQ(line.find("null"), std::string::npos) << "a non-finite number in the trace";
      frames.push_back(json::parse(line));
    }
    return frames;
  }
  // Every life of every attacking record, keyed by pool index; a record
  // that leaves and comes back starts a new life.
  static std::map<int, std::vector<Life>> lives(const std::vector<json>& frames) {
    std::map<int, std::vector<Life>> out;
    std::map<int, bool> wasActive;
    std::map<int, size_t> minesBefore;
    for (const json& f : frames) {
      const long long clock = f["frameClock"];
      for (const json& a : f["attackers"]) {
        const int k = a["index"];
        if (!a["active"]) {
          wasActive[k] = false;
          continue;
        }
        if (!wasActive[k]) out[k].push_back(Life{a["type"].get<int>(), {}, {}});
        wasActive[k] = true;
        Life& life = out[k].back();
        if (a["state"] == 2 && a["attackTimer"] == 0) life.attacks.push_back(clock);
        if (a["type"] == 6) {
          const size_t n = a["mines"].size();
          if (n > minesBefore[k]) life.mines.push_back(clock);
          minesBefore[k] = n;
        }
      }
    }
    return out;
  }
  static void expectSpawnGates(const std::vector<json>& frames) {
    for (const json& f : frames)
      for (const json& e : f["enemies"]) {
        EXPECT_GT(f["frameClock"].get<int>(), kGate.at(e["type"])) << "type " << e["type"];
      }
  }
};

TEST_F(AttackersSim, ACirclingTankMeetsEveryAttacker) {
  // Normal: driving in a circle, firing, it lives past the three-minute mark.
  const auto frames = play(playScript(1, 14000, 4, 14000, 0), 3);
  ASSERT_GT(frames.size(), 10900u);
  expectSpawnGates(frames);

  const auto byRecord = lives(frames);
  std::map<int, int> attackers;  // type -> records that attacked
  for (const auto& [k, recordLives] : byRecord) {
    for (const Life& life : recordLives) {
      const int type = life.type;
      if (!life.attacks.empty()) attackers[type] += 1;
      const long long apart = type == 3 ? 241 : type == 5 ? 91 : 0;
      for (size_t i = 1; apart > 0 && i < life.attacks.size(); ++i)
        EXPECT_EQ(life.attacks[i] - life.attacks[i - 1], apart) << "record " << k;
      // Mines: the next of a burst 10 frames on, or a new burst.
      for (size_t i = 1; i < life.mines.size(); ++i) {
        const long long gap = life.mines[i] - life.mines[i - 1];
        EXPECT_TRUE(gap == 10 || gap >= 170) << "record " << k << " gap " << gap;
      }
    }
  }
  EXPECT_GT(attackers[3], 0) << "no missile tank attacked";
  EXPECT_GT(attackers[5], 0) << "no bomber beetle attacked";
  EXPECT_GT(attackers[6], 0) << "no mine-layer attacked";

  // Gas apples: wandering, a hit on one, a chase and a burst.
  bool wandered = false, hit = false, chased = false, burst = false;
  for (const json& f : frames)
    for (const json& e : f["enemies"]) {
      if (e["type"] != 2) continue;
      const int state = e["state"], hp = e["hp"];
      wandered = wandered || (state == 0 && e["velocity"][0].get<float>() != 0);
      hit = hit || (state != 4 && state != 2 && hp < 120);
      chased = chased || state == 2;
      burst = burst || (chased && state == 4 && hp == 0);
    }
  EXPECT_TRUE(wandered);
  EXPECT_TRUE(hit);
  EXPECT_TRUE(chased);
  EXPECT_TRUE(burst);
}

TEST_F(AttackersSim, BombsBurstBesideATankThatStops) {
  // Normal: circling, but standing still for 150 frames in every 1500.
  const auto frames = play(playScript(1, 6000, 4, 1500, 150), 5);
  ASSERT_GT(frames.size(), 1801u);
  expectSpawnGates(frames);
  int throwers = 0;
  for (const auto& [k, recordLives] : lives(frames))
    for (const Life& life : recordLives) {
      throwers += life.attacks.empty() ? 0 : 1;
      for (size_t i = 1; i < life.attacks.size(); ++i)
        EXPECT_EQ(life.attacks[i] - life.attacks[i - 1], 91) << "record " << k;
    }
  EXPECT_GT(throwers, 0);
  // Only a bomb costs 10: with 30 frames of protection, one already counted
  // down by the tank's own update when the line is written.
  int bursts = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    const int before = frames[i - 1]["player"]["hp"], after = frames[i]["player"]["hp"];
    if (before - after != 10) continue;
    ++bursts;
    EXPECT_EQ(frames[i]["player"]["invulnerableTimer"], 29) << "frame " << frames[i]["frameClock"];
  }
  EXPECT_GT(bursts, 0);
}

}  // namespace
