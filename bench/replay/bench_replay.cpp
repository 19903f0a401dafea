// The size of a five-minute replay (18000 frames) for players of different
// habits, and the time to write and read one. Prints figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/platform.h"
#include "replay/replay.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Habit {
  const char* name;
  double mouseShare;   // share of frames with mouse motion
  int mouseReach;      // largest motion per frame, pixels
  int changesPerSecond;  // key or button changes
};

dv::Replay fiveMinutes(const Habit& h, uint32_t seed) {
  std::mt19937 rng(seed);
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
  }
  return r;
}

}  // namespace

int main() {
  const Habit habits[] = {
      {"idle (nothing after the start)", 0.0, 0, 0},
      {"calm (mouse 30% of frames)", 0.3, 10, 1},
      {"typical (mouse 70%, 2 changes/s)", 0.7, 30, 2},
      {"busy (mouse every frame, 5/s)", 1.0, 80, 5},
      {"frantic (mouse +-400, 20/s)", 1.0, 400, 20},
  };
  std::printf("five-minute replay, 18000 frames (the header with the random state is %zu bytes)\n",
              dv::encodeReplay(dv::Replay{}).size());
  for (const Habit& h : habits) {
    const dv::Replay r = fiveMinutes(h, 1);
    std::vector<double> writeMs, readMs;
    std::vector<uint8_t> bytes;
    for (int k = 0; k < 20; ++k) {
      auto t = Clock::now();
      bytes = dv::encodeReplay(r);
      writeMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
      dv::Replay back;
      std::string error;
      t = Clock::now();
      if (!dv::decodeReplay(bytes.data(), bytes.size(), back, error)) std::printf("  read failed: %s\n", error.c_str());
      readMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    std::sort(writeMs.begin(), writeMs.end());
    std::sort(readMs.begin(), readMs.end());
    std::printf("%-36s %8zu bytes (%6.1f KB, %5.2f bytes/frame)  write %6.2f ms  read %6.2f ms (medians)\n", h.name,
                bytes.size(), double(bytes.size()) / 1024.0, double(bytes.size()) / dv::GAME_LENGTH_FRAMES,
                writeMs[writeMs.size() / 2], readMs[readMs.size() / 2]);
  }
  return 0;
}
