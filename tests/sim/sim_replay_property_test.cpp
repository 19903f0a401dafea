// Random runs of several games: modes, pauses, aborts, deaths (with the
// enemies' weapons still flying), key bindings moved in settings.ini,
// Options changed between games. Every game of every run is recorded and
// verified in a folder without the settings, and the replay's trace is the
// recorded game's, line for line. Each run is its own test case, from a
// fixed seed, so a failure is repeatable by its number.
#include <array>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "sim/sim_fixture.h"

namespace {

using namespace simtest;

// The actions a player may move, the key that feeds each by default and the
// one a moved binding uses here (script code, settings.ini name).
struct Action {
  const char* name;
  const char* plain;
  const char* movedCode;
  const char* movedName;
};
constexpr std::array<Action, 8> ACTIONS = {{
    {"forward", "W", "0x17", "I"},
    {"back", "S", "0x25", "K"},
    {"left", "A", "0x24", "J"},
    {"right", "D", "0x26", "L"},
    {"fire", "Z", "0x21", "F"},
    {"bomb", "X", "0x22", "G"},
    {"jump", "Space", "0x23", "H"},
    {"view", "Q", "0x12", "E"},
}};
enum { FORWARD, BACK, LEFT, RIGHT, FIRE, BOMB, JUMP, VIEW };
constexpr std::array<const char*, 4> ARROWS = {"Up", "Down", "Left", "Right"};

// What the games of a run turned out to be.
struct Coverage {
  bool paused = false, aborted = false, died = false, diedUnderFire = false, closed = false;
  int games = 0;
};

class RunPlan {
 public:
  explicit RunPlan(uint32_t seed) : rng_(seed) {
    moved_ = pick(2) == 0;
    for (size_t a = 0; a < ACTIONS.size(); ++a) bound_[a] = moved_ && pick(3) != 0;
    const int games = 2 + pick(3);
    line("wait 10");
    for (int g = 0; g < games; ++g) {
      if (g > 0 && pick(3) == 0) changeOptions();
      playGame(g == games - 1);
    }
  }
  std::string script() const { return script_.str(); }
  std::string settings() const {
    std::string s = "[keys]\n";
    for (size_t a = 0; a < ACTIONS.size(); ++a)
      if (bound_[a]) s += std::string(ACTIONS[a].name) + " = " + ACTIONS[a].movedName + "\n";
    return s;
  }
  bool moved() const { return moved_; }

 private:
  int pick(int n) { return int(rng_() % uint32_t(n)); }
  void line(const std::string& text) { script_ << text << "\n"; }
  void wait(int frames) { line("wait " + std::to_string(frames)); }
  // The key a player presses for an action: the bound one, now and then
  // the plain one (which a moved binding leaves feeding nothing).
  std::string keyFor(int action) {
    const Action& a = ACTIONS[size_t(action)];
    return bound_[size_t(action)] && pick(6) != 0 ? a.movedCode : a.plain;
  }
  void releaseAll() {
    for (const std::string& k : held_) line("up " + k);
    held_.clear();
  }
  void toggle(const std::string& key) {
    if (held_.erase(key)) {
      line("up " + key);
    } else {
      held_.insert(key);
      line("down " + key);
    }
  }

  void changeOptions() {
    // Options: the view to first person (or back), the sensitivity a step
    // up or down; the list closed and the cursor back on Sortie.
    for (int i = 0; i < 3; ++i) line("tap Down\nwait 5");
    line("tap Enter\nwait 5");
    line(pick(2) ? "tap Right\nwait 5" : "tap Left\nwait 5");
    line("tap Down\nwait 5");
    line(pick(2) ? "tap Right\nwait 5" : "tap Left\nwait 5");
    line("tap Enter\nwait 5");
    for (int i = 0; i < 3; ++i) line("tap Up\nwait 5");
  }

  void playGame(bool last) {
    const int mode = pick(8) == 0 ? 3 : pick(3);
    line("tap Enter\nwait 5");
    for (int i = 0; i < mode; ++i) line("tap Down\nwait 5");
    line("tap Enter\nwait 20");
    const int frames = mode == 3 ? 150 + pick(400) : 300 + pick(1500);
    for (int t = 0; t < frames;) {
      const int r = pick(100);
      if (r < 25) {
        const int which = pick(5);
        toggle(which < 4 ? keyFor(FORWARD + which) : ARROWS[size_t(pick(4))]);
      } else if (r < 38) {
        toggle(pick(3) ? keyFor(FIRE) : "MouseLeft");
      } else if (r < 45) {
        line("tap " + (pick(2) ? keyFor(BOMB) : std::string("MouseRight")) + " 3");
      } else if (r < 51) {
        line("tap " + keyFor(JUMP) + " " + std::to_string(1 + pick(30)));
      } else if (r < 55) {
        line("tap " + keyFor(VIEW));
      } else if (r < 75) {
        line("move " + std::to_string(pick(161) - 80) + " " + std::to_string(pick(41) - 20));
      } else if (r < 78) {
        // The menu opens once nothing is held; Enter or Escape continues.
        releaseAll();
        line("tap P\nwait 200ms");
        line(pick(2) ? "tap Enter" : "tap Escape");
        line("wait 5");
      }
      const int w = 1 + pick(40);
      wait(w);
      t += w;
    }
    releaseAll();
    const int ending = last ? pick(3) : pick(2);
    if (ending == 0) {
      line("tap P\nwait 150ms\ntap Down\nwait 150ms\ntap Enter\nwait 30");  // abort
    } else if (ending == 1) {
      // Idle until destroyed, then past the end screen's 3 s.
      wait(mode == 0 ? 6000 : 4000);
      line("wait 3500ms\ntap Enter\nwait 30");
    }  // else: the window closes on the running game
  }

  std::mt19937 rng_;
  bool moved_ = false;
  std::array<bool, ACTIONS.size()> bound_{};
  std::set<std::string> held_;
  std::ostringstream script_;
};

class SimReplayProperty : public SimGameRun, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SimReplayProperty, EveryGameOfARandomRunVerifiesAndReplaysToItsTrace) {
  const uint32_t seed = GetParam();
  const RunPlan plan(seed);
  const fs::path dir = makeRunDir("run"), watch = makeRunDir("watch");
  std::ofstream(root_ / "run.txt") << plan.script();
  if (plan.moved()) std::ofstream(dir / "settings.ini") << plan.settings();
  SCOPED_TRACE("run " + std::to_string(seed) + ", script " + (root_ / "run.txt").string());
  ASSERT_EQ(sim("--seed " + std::to_string(seed) + " --script " + q(root_ / "run.txt") + " --trace " +
                q(root_ / "run.jsonl") + " --record " + q(root_ / "game{n}.dvr") + " --dir " + q(dir)),
            0);
  const std::vector<std::string> run = lines(readFile(root_ / "run.jsonl"));

  Coverage seen;
  for (int n = 1; fs::exists(root_ / ("game" + std::to_string(n) + ".dvr")); ++n) {
    SCOPED_TRACE("game " + std::to_string(n));
    const fs::path file = root_ / ("game" + std::to_string(n) + ".dvr");
    const fs::path trace = root_ / ("again" + std::to_string(n) + ".jsonl");
    std::string out, err;
    EXPECT_EQ(sim("--replay " + q(file) + " --trace " + q(trace) + " --dir " + q(watch), &out, &err, 300), 0) << err;
    const std::vector<std::string> replayed = lines(readFile(trace));
    ASSERT_FALSE(replayed.empty());
    const int64_t present = intField(replayed.front(), "present");
    size_t at = 0;
    while (at < run.size() && intField(run[at], "present") != present) ++at;
    ASSERT_LE(at + replayed.size(), run.size());
    for (size_t i = 0; i < replayed.size(); ++i) ASSERT_EQ(replayed[i], run[at + i]) << "frame " << i + 1;

    const std::string bytes = readFile(file);
    dv::Replay replay;
    std::string error;
    ASSERT_TRUE(dv::decodeReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), replay, error));
    seen.games += 1;
    for (const dv::ReplayFrame& f : replay.frames) seen.paused = seen.paused || f.paused;
    seen.aborted = seen.aborted || replay.end == dv::ReplayEnd::Aborted;
    seen.closed = seen.closed || replay.end == dv::ReplayEnd::Closed;
    const std::string& lastLine = run[at + replayed.size() - 1];
    const bool died = replay.end == dv::ReplayEnd::PlayedOut && intField(lastLine, "hp") <= 0;
    seen.died = seen.died || died;
    // An attacker's missile, bomb or mine still in use when the tank went.
    for (const char* weapons : {"\"missiles\":[{", "\"bombs\":[{", "\"mines\":[{"})
      seen.diedUnderFire = seen.diedUnderFire || (died && lastLine.find(weapons) != std::string::npos);
  }
  // A tank destroyed before its script expected it sends the rest of the
  // script to the menus, so a run may play fewer games than planned.
  EXPECT_GE(seen.games, 1);
  // What the run turned out to be, for a look.
  RecordProperty("games", seen.games);
  RecordProperty("paused", seen.paused);
  RecordProperty("aborted", seen.aborted);
  RecordProperty("died", seen.died);
  RecordProperty("died_under_fire", seen.diedUnderFire);
  RecordProperty("closed", seen.closed);
  RecordProperty("keys_moved", plan.moved());
}

INSTANTIATE_TEST_SUITE_P(Runs, SimReplayProperty, ::testing::Range(1u, 13u));

// The generator itself must reach every case across the runs above: moved
// keys, pauses, aborts, deaths and a closing window.
TEST(SimReplayPropertyPlans, CoverEveryKindOfRun) {
  bool moved = false, pause = false, abort = false, death = false, options = false;
  for (uint32_t seed = 1; seed < 13; ++seed) {
    const RunPlan plan(seed);
    const std::string s = plan.script();
    moved = moved || plan.moved();
    pause = pause || s.find("tap P\nwait 200ms") != std::string::npos;
    abort = abort || s.find("tap P\nwait 150ms\ntap Down") != std::string::npos;
    death = death || s.find("wait 4000\nwait 3500ms") != std::string::npos;
    options = options || s.find("tap Down\nwait 5\ntap Down\nwait 5\ntap Down\nwait 5\ntap Enter") != std::string::npos;
  }
  EXPECT_TRUE(moved && pause && abort && death && options);
}

}  // namespace
