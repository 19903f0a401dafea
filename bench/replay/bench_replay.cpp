// What replays cost, now against before (format 1, no checkpoints).
// Prints figures; asserts nothing.
//
//   bench_replay [--before OLD_DORVANE_SIM] [--sim DORVANE_SIM] [--assets DIR]
//
// 1. The size of a five-minute replay (18000 frames) for players of
//    different habits, in format 1 and in format 2 (checkpoints), with the
//    time to write and read one.
// 2. The recording's checkpoints against the game: headless games played in
//    this process, every frame's checkpoint timed on its own (a busy machine
//    slows both alike; compare the shares).
// 3. With --before (a dorvane-sim built from the commit before format 2):
//    whole programs side by side: recording a scripted game and verifying
//    its replay, before and now.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/access.h"
#include "game/game.h"
#include "gameplay/game_loop.h"
#include "main/sim_script.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "replay/checkpoint.h"
#include "replay/replay.h"
#include "replay/replay_sessions.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

template <typename T>
T medianOf(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

// ------------------------------------------------------------------ sizes

struct Habit {
  const char* name;
  double mouseShare;     // share of frames with mouse motion
  int mouseReach;        // largest motion per frame, pixels
  int changesPerSecond;  // key or button changes
};

// The same input as the benchmark made before format 2; the checkpoints
// come from a generator of their own.
dv::Replay fiveMinutes(const Habit& h, uint32_t seed) {
  std::mt19937 rng(seed), hashes(seed + 1);
  std::uniform_real_distribution<double> share(0, 1);
  const int keys[] = {pf::KEY_W, pf::KEY_A, pf::KEY_S, pf::KEY_D, pf::KEY_SPACE, pf::KEY_Z, pf::KEY_X, pf::KEY_Q};
  dv::Replay r;
  r.start.random = pf::Random(seed).state();
  dv::ReplayFrame f;
  for (int i = 0; i < dv::GAME_LENGTH_FRAMES; ++i) {
    f.mouseDx = f.mouseDy = 0;
    if (share(rng) < h.mouseShare) {
      f.mouseDx = int(rng() % uint32_t(2 * h.mouseReach + 1)) - h.mouseReach;
      f.mouseDy = int(rng() % uint32_t(h.mouseReach / 4 + 1)) - h.mouseReach / 8;
    }
    if (h.changesPerSecond > 0 && share(rng) < h.changesPerSecond / 60.0) {
      if (rng() % 4 == 0)
        f.buttons ^= uint8_t(1 + rng() % 2);
      else
        f.keys.flip(size_t(keys[rng() % 8]));
    }
    r.frames.push_back(f);
    r.checkpoints.push_back(uint16_t(hashes()));
  }
  r.finalCheckpoint = hashes();
  return r;
}

void printSizes() {
  const Habit habits[] = {
      {"idle (nothing after the start)", 0.0, 0, 0},
      {"calm (mouse 30% of frames)", 0.3, 10, 1},
      {"typical (mouse 70%, 2 changes/s)", 0.7, 30, 2},
      {"busy (mouse every frame, 5/s)", 1.0, 80, 5},
      {"frantic (mouse +-400, 20/s)", 1.0, 400, 20},
  };
  std::printf("1. Five-minute replay, 18000 frames: before (format 1) and now (format 2, a checkpoint a frame)\n");
  std::printf("%-34s %10s %10s %9s   %s\n", "player", "before", "now", "change", "write / read now (medians)");
  for (const Habit& h : habits) {
    const dv::Replay now = fiveMinutes(h, 1);
    dv::Replay before = now;
    before.version = 1;
    before.checkpoints.clear();
    const size_t beforeBytes = dv::encodeReplay(before).size();
    std::vector<double> writeMs, readMs;
    std::vector<uint8_t> bytes;
    for (int k = 0; k < 20; ++k) {
      auto t = Clock::now();
      bytes = dv::encodeReplay(now);
      writeMs.push_back(millisSince(t));
      dv::Replay back;
      std::string error;
      t = Clock::now();
      if (!dv::decodeReplay(bytes.data(), bytes.size(), back, error)) std::printf("  read failed: %s\n", error.c_str());
      readMs.push_back(millisSince(t));
    }
    std::printf("%-34s %7.1f KB %7.1f KB %+7.1f KB   %.2f / %.2f ms\n", h.name, beforeBytes / 1024.0, bytes.size() / 1024.0,
                (double(bytes.size()) - double(beforeBytes)) / 1024.0, medianOf(writeMs), medianOf(readMs));
  }
}

// ------------------------------------------------------------------ scripts

// A scripted Normal game (or two) of the simulator's language.
struct Game {
  const char* name;
  std::string script;
};

std::string startNormal() { return "wait 10\ntap Enter\nwait 5\ntap Down\nwait 5\ntap Enter\nwait 20\n"; }

std::vector<Game> benchGames() {
  std::vector<Game> games;
  games.push_back({"idle", startNormal() + "wait 5000\n"});
  std::ostringstream typical, frantic;
  typical << startNormal() << "down W MouseLeft\n";
  for (int i = 0; i < 120; ++i) typical << "move 9 1\nwait 20\nmove -4 -1\nwait 20\ntap X\nwait 20\n";
  typical << "wait 3000\n";
  frantic << startNormal();
  std::mt19937 rng(3);
  const char* keys[] = {"W", "A", "S", "D", "Z", "Space"};
  for (int i = 0; i < 6000; ++i) {
    frantic << "move " << int(rng() % 801) - 400 << " " << int(rng() % 101) - 50 << "\n";
    if (i % 3 == 0) frantic << (rng() % 2 ? "down " : "up ") << keys[rng() % 6] << "\n";
    frantic << "wait 1\n";
  }
  frantic << "wait 3000\n";
  games.push_back({"typical", typical.str()});
  games.push_back({"frantic", frantic.str()});
  return games;
}

fs::path makeRunDir(const fs::path& root, const std::string& name, const fs::path& assets) {
  const fs::path dir = root / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* sub : {"model", "image", "sound"})
    if (fs::is_directory(assets / sub)) fs::create_directory_symlink(assets / sub, dir / sub);
  return dir;
}

// ------------------------------------------------------------------ in process

// Plays the scripted run over the headless backend in this process, the way
// dorvane-sim does (recording every game, a checkpoint after every frame),
// and times one more checkpoint of every frame of play on its own. Medians
// of frames and checkpoints.
void timeCheckpoints(const Game& g, const fs::path& dir) {
  std::istringstream in(g.script);
  sim::Script script;
  std::string error;
  if (!sim::parseScript(in, script, error)) {
    std::printf("  %s: %s\n", g.name, error.c_str());
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  pf::HeadlessBackend& backend = pf::installHeadless();
  for (const pf::InputEvent& e : script.events) backend.schedule(e);
  pf::InputEvent close;
  close.atTicks = script.endTicks;
  close.type = pf::InputEvent::Type::Close;
  backend.schedule(close);
  // Medians, so that a moment the machine gives to someone else does not
  // count for one side only.
  std::vector<double> frameUs, frameStateUs, wholeUs;
  int64_t frames = 0;
  size_t stateBytes = 0;
  bool lastWasPlay = false;
  Clock::time_point lastPresent;
  dv::CheckpointChain extra;
  backend.onPresent = [&] {
    const auto now = Clock::now();
    if (!dv::playInProgress()) {
      lastWasPlay = false;
      return;
    }
    // Frame to frame of play: the game and the recording's own checkpoint;
    // the extra one timed here falls outside (the interval starts after it).
    if (lastWasPlay) frameUs.push_back(std::chrono::duration<double, std::micro>(now - lastPresent).count());
    ++frames;
    const int32_t frame = dv::game().frameClock;
    const auto t = Clock::now();
    extra.advance(frame);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    (frame % dv::FULL_CHECKPOINT_INTERVAL == 0 ? wholeUs : frameStateUs).push_back(us);
    stateBytes = std::max(stateBytes, extra.lastStateBytes());
    lastWasPlay = true;
    lastPresent = Clock::now();
  };
  pf::seedRandom(1);
  dv::runApplication();
  fs::current_path(previous);
  const double frameState = medianOf(frameStateUs), whole = medianOf(wholeUs);
  const double perFrame =
      (frameState * double(frameStateUs.size()) + whole * double(wholeUs.size())) / double(std::max<int64_t>(frames, 1));
  const double gameUs = medianOf(frameUs) - perFrame;
  std::printf("%-8s %6lld frames   game %6.1f us/frame   checkpoints %5.2f us/frame = %5.2f %% of the game\n", g.name,
              (long long)frames, gameUs, perFrame, 100 * perFrame / gameUs);
  std::printf("         (a frame's state %.2f us; the whole state, %zu bytes at most, %.1f us once a second)\n",
              frameState, stateBytes, whole);
}

// ------------------------------------------------------------------ programs

// Runs a command `runs` times; the least CPU time (user + system) one run
// took, in ms, and the last exit status. CPU time, not wall time: a busy
// machine stretches the wall time of one side more than the other.
double timeCommand(const std::string& cmd, int runs, int& status) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const int s = std::system((cmd + " >/dev/null 2>&1").c_str());
    getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    const double cpu = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
    best = std::min(best, cpu);
    status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  return best;
}

size_t framesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  dv::Replay r;
  std::string error;
  return dv::decodeReplay(reinterpret_cast<const uint8_t*>(s.data()), s.size(), r, error) ? r.frames.size() : 0;
}

void comparePrograms(const std::vector<Game>& games, const std::string& before, const std::string& now,
                     const fs::path& root, const fs::path& assets) {
  constexpr int RUNS = 7;
  const std::string sims[2] = {before, now};
  std::printf("\n3. Whole programs, CPU ms (least of %d runs each, before and now taking turns): recording the\n"
              "   game, then verifying its replay. Start-up (some 220 ms: the assets) is in every figure.\n",
              RUNS);
  std::printf("%-8s %6s   %-36s %-44s %s\n", "game", "frames", "record: before / now (difference a frame)",
              "verify: before / now (frames a second)", "file before / now");
  for (const Game& g : games) {
    const fs::path script = root / (std::string(g.name) + ".txt");
    std::ofstream(script) << g.script;
    double record[2] = {1e300, 1e300}, verify[2] = {1e300, 1e300};
    size_t frames[2] = {0, 0}, bytes[2] = {0, 0};
    int verified[2] = {-1, -1};
    fs::path dirs[2], files[2];
    for (int k = 0; k < 2; ++k) {
      dirs[k] = makeRunDir(root, std::string(g.name) + (k ? "_now" : "_before"), assets);
      files[k] = root / (std::string(g.name) + (k ? "_now.dvr" : "_before.dvr"));
    }
    for (int run = 0; run < RUNS; ++run) {
      for (int k = 0; k < 2; ++k) {
        int status = 0;
        record[k] = std::min(record[k], timeCommand("'" + sims[k] + "' --seed 1 --script '" + script.string() +
                                                        "' --dir '" + dirs[k].string() + "' --record '" +
                                                        files[k].string() + "'",
                                                    1, status));
        verify[k] = std::min(verify[k], timeCommand("'" + sims[k] + "' --replay '" + files[k].string() + "' --dir '" +
                                                        dirs[k].string() + "'",
                                                    1, verified[k]));
      }
    }
    for (int k = 0; k < 2; ++k) {
      frames[k] = framesOf(files[k]);
      bytes[k] = fs::exists(files[k]) ? size_t(fs::file_size(files[k])) : 0;
    }
    const double n = double(std::max<size_t>(frames[1], 1));
    char rec[64], ver[64];
    std::snprintf(rec, sizeof rec, "%4.0f / %4.0f ms (%+5.1f us)", record[0], record[1],
                  1000 * (record[1] - record[0]) / n);
    std::snprintf(ver, sizeof ver, "%4.0f / %4.0f ms (%6.0f / %6.0f)%s", verify[0], verify[1],
                  1000 * double(frames[0]) / verify[0], 1000 * double(frames[1]) / verify[1],
                  verified[0] == 0 && verified[1] == 0 ? "" : " FAILED");
    std::printf("%-8s %6zu   %-36s %-44s %5.1f / %5.1f KB\n", g.name, frames[1], rec, ver, bytes[0] / 1024.0,
                bytes[1] / 1024.0);
    if (frames[0] != frames[1]) std::printf("         (before played %zu frames: not the same game)\n", frames[0]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string before, now = DORVANE_SIM;
  fs::path assets = DORVANE_RUN_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--before") before = fs::absolute(argv[i + 1]).string();
    if (arg == "--sim") now = fs::absolute(argv[i + 1]).string();
    if (arg == "--assets") assets = fs::absolute(argv[i + 1]);
  }
  printSizes();

  char pattern[] = "/tmp/dorvane-bench-replay-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  const std::vector<Game> games = benchGames();
  std::printf("\n2. Checkpoints against the game, headless in this process (%s)\n",
              fs::exists(assets / "model") ? "generated assets" : "no assets: an empty table");
  for (const Game& g : games) timeCheckpoints(g, makeRunDir(root, std::string("inproc_") + g.name, assets));
  if (!before.empty()) comparePrograms(games, before, now, root, assets);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
