// Frame times of a bonus-mode game on the real backend, unpaced: the pool
// grows to 500 oranges over the first 460 frames, then hundreds bounce on
// screen. Run under Xvfb from the build folder:
//   xvfb-run -a -s "-screen 0 1024x768x24" bench/velto/bench_velto [frames] [--lod=N]
// (--lod=0 draws every model in full detail, for comparison.)
// Prints median and 95th percentile milliseconds per frame, for the growth
// and for the full pool, with process CPU time, submitted triangles, the
// active orange count and GL draw calls; then the peak memory.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "common/bench_game.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "gameplay/game_loop.h"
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
    const DrawCounts counts = takeDrawCounts();
    drawCalls.push_back(counts.drawCalls);
    triangles.push_back(counts.triangles);
    const double cpu = cpuMillis();
    if (frames > 0) cpuMillisPerFrame.push_back(cpu - lastCpu);
    lastCpu = cpu;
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
  double lastCpu = 0;
  std::vector<double> millis, cpuMillisPerFrame;
  std::vector<int> drawCalls, activeOranges;
  std::vector<int64_t> triangles;

  // Process CPU time, every thread (llvmpipe's rasterisers included).
  static double cpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
  }
};

template <typename T>
T medianOf(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

// A line of /proc/self/status such as "VmHWM", in MB.
double statusMegabytes(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      std::sscanf(line + n + 1, "%lf", &kb);
      break;
    }
  std::fclose(f);
  return kb / 1024.0;
}

void report(const char* label, const TimedBackend& b, size_t from, size_t to) {
  const std::vector<double>& ms = b.millis;
  const std::vector<int>& calls = b.drawCalls;
  const std::vector<int>& active = b.activeOranges;
  to = std::min(to, ms.size());
  if (from >= to) return;
  std::vector<double> part(ms.begin() + long(from), ms.begin() + long(to));
  std::sort(part.begin(), part.end());
  int maxActive = 0, maxCalls = 0;
  for (size_t i = from; i < to; ++i) {
    maxActive = std::max(maxActive, active[i]);
    maxCalls = std::max(maxCalls, calls[i]);
  }
  const auto slice = [from, to](const auto& v) {
    using T = typename std::decay_t<decltype(v)>::value_type;
    return std::vector<T>(v.begin() + long(from), v.begin() + long(std::min(to, v.size())));
  };
  std::printf(
      "%-22s frames %4zu-%4zu  median %6.2f ms  p95 %6.2f ms  cpu %6.2f ms  triangles %7lld  "
      "oranges <= %3d  draw calls <= %d\n",
      label, from, to, part[part.size() / 2], part[part.size() * 95 / 100], medianOf(slice(b.cpuMillisPerFrame)),
      (long long)medianOf(slice(b.triangles)), maxActive, maxCalls);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1200, lod = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--lod=", 0) == 0) lod = std::atoi(arg.c_str() + 6);
    else frames = std::max(600, std::atoi(argv[i]));
  }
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
  backend->setLodOverride(lod);
  pf::seedRandom(7);
  {
    dvbench::BenchGame records;
    dv::Game& game = records.game;
    game.mode = dv::MODE_VELTO;
    backend->last = Clock::now();
    dv::runGame(game);
    report("pool growing (to 500)", *backend, 0, 460);
    report("full pool", *backend, 460, backend->millis.size());
    std::printf("peak memory %.1f MB (now: %.1f MB private, %.1f MB of mapped files such as the GL driver)\n",
                statusMegabytes("VmHWM"), statusMegabytes("RssAnon"), statusMegabytes("RssFile"));
    pf::shutdown();
  }
  return 0;
}
