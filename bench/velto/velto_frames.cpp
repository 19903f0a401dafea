// Frame times of a bonus-mode game on the real backend, unpaced: the pool
// grows to 500 oranges over the first 460 frames, then hundreds bounce on
// screen. Run under Xvfb from the build folder:
//   xvfb-run -a -s "-screen 0 1024x768x24" bench/velto/bench_velto [frames]
// Prints median and 95th percentile milliseconds per frame, for the growth
// and for the full pool, with the active orange count and GL draw calls.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/access.h"
#include "app/game.h"
#include "app/world.h"
#include "enemies/enemy_pool.h"
#include "gameplay/game_loop.h"
#include "items/item_pool.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "player/player.h"

namespace {

using Clock = std::chrono::steady_clock;

class TimedBackend : public pf::SdlBackend {
 public:
  void present() override {
    // Oranges hit hard; keep the tank alive so the run lasts its frames.
    dv::player().hp = 100;
    SdlBackend::present();
    const Clock::time_point now = Clock::now();
    if (frames > 0) millis.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    drawCalls.push_back(takeDrawCounts().drawCalls);
    int active = 0;
    for (const dv::Enemy& e : dv::world().enemies) active += e.active ? 1 : 0;
    activeOranges.push_back(active);
    if (++frames >= limit) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }
  int frames = 0, limit = 1000;
  Clock::time_point last;
  std::vector<double> millis;
  std::vector<int> drawCalls, activeOranges;
};

void report(const char* label, std::vector<double> ms, const std::vector<int>& calls,
            const std::vector<int>& active, size_t from, size_t to) {
  to = std::min(to, ms.size());
  if (from >= to) return;
  std::vector<double> part(ms.begin() + long(from), ms.begin() + long(to));
  std::sort(part.begin(), part.end());
  int maxActive = 0, maxCalls = 0;
  for (size_t i = from; i < to; ++i) {
    maxActive = std::max(maxActive, active[i]);
    maxCalls = std::max(maxCalls, calls[i]);
  }
  std::printf("%-28s frames %4zu-%4zu  median %6.2f ms  p95 %6.2f ms  active oranges <= %3d  draw calls <= %d\n",
              label, from, to, part[part.size() / 2], part[part.size() * 95 / 100], maxActive, maxCalls);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(600, std::atoi(argv[1])) : 1200;
  std::filesystem::current_path(DORVANE_RUN_DIR);
  auto owned = std::make_unique<TimedBackend>();
  TimedBackend* backend = owned.get();
  backend->limit = frames;
  pf::installBackend(std::move(owned));
  if (pf::start() != 0) {
    std::fprintf(stderr, "bench_velto: no display\n");
    return 1;
  }
  backend->setPacing(false);
  pf::seedRandom(7);
  {
    dv::Game game;
    dv::buildGame(game);
    dv::Player tank;
    dv::World pools;
    dv::setAccessPoints(&game, &tank, &pools);
    dv::buildItemPool(pools);
    dv::buildEnemyPool(pools);
    game.mode = dv::MODE_VELTO;
    backend->last = Clock::now();
    dv::runGame(game);
    report("pool growing (to 500)", backend->millis, backend->drawCalls, backend->activeOranges, 0, 460);
    report("full pool", backend->millis, backend->drawCalls, backend->activeOranges, 460, backend->millis.size());
    pf::shutdown();
  }
  dv::setAccessPoints(nullptr, nullptr, nullptr);
  return 0;
}
