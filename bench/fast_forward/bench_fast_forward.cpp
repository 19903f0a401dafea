// How fast a replay plays in the window, with Tab held (fast forward) and
// without: frames of play per second of real time, and what that is against
// the game's 60. Paced as a player sees it. Run under Xvfb from the build
// folder, with a replay of a busy game:
//   printf 'wait 10\ntap Enter\nwait 5\ntap Enter\nwait 20\ndown W MouseLeft\nmove 30 0\nwait 9000\n' > /tmp/drive.txt
//   mkdir /tmp/play && ln -s $PWD/run/{model,image,sound} /tmp/play/
//   src/dorvane-sim --seed 4 --script /tmp/drive.txt --record /tmp/drive.dvr --dir /tmp/play
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24 -noreset"
//       bench/fast_forward/bench_fast_forward /tmp/drive.dvr [seconds]
// Prints one line per speed; asserts nothing.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/bench_game.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "gameplay/game_loop.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "player/player.h"
#include "replay/replay_files.h"
#include "replay/replay_sessions.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the frames of play presented and the CPU time they took; holds Tab
// from the first one when asked to, and stops the replay after `seconds`.
class CountingBackend : public pf::SdlBackend {
 public:
  void present() override {
    SdlBackend::present();
    if (!dv::playInProgress()) return;
    const Clock::time_point now = Clock::now();
    if (frames == 0) {
      start = now;
      cpuStart = cpuSeconds();
      if (fast) key(SDL_SCANCODE_TAB, true);
    }
    ++frames;
    if (!stopped && now - start >= std::chrono::duration<double>(seconds)) {
      stopped = true;
      elapsed = std::chrono::duration<double>(now - start).count();
      cpu = cpuSeconds() - cpuStart;
      counted = frames;
      // The viewer stops the replay, then waits for every key to be let go.
      key(SDL_SCANCODE_ESCAPE, true);
      std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        key(SDL_SCANCODE_ESCAPE, false);
        key(SDL_SCANCODE_TAB, false);
      }).detach();
    }
  }
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.windowID = windowId();
    SDL_PushEvent(&e);
  }
  static double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  }
  bool fast = false, stopped = false;
  double seconds = 10, elapsed = 0, cpu = 0, cpuStart = 0;
  int frames = 0, counted = 0;
  Clock::time_point start;
};

int measure(const dv::Replay& replay, bool fast, double seconds) {
  auto owned = std::make_unique<CountingBackend>();
  CountingBackend* backend = owned.get();
  backend->fast = fast;
  backend->seconds = seconds;
  pf::installBackend(std::move(owned));
  if (pf::start() != 0) {
    std::fprintf(stderr, "bench_fast_forward: no display\n");
    return 1;
  }
  {
    dvbench::BenchGame records;
    dv::PlaybackOptions options;
    options.viewer = true;
    dv::playReplay(records.game, replay, options);
    pf::shutdown();
  }
  if (backend->counted == 0) {
    backend->counted = backend->frames;
    backend->elapsed = std::chrono::duration<double>(Clock::now() - backend->start).count();
  }
  const double perSecond = backend->counted / backend->elapsed;
  std::fflush(stderr);
  std::printf("%-14s %5d frames of play in %5.2f s: %6.1f a second, %4.2fx the game's 60; CPU %5.1f ms a frame\n",
              fast ? "Tab held (4x)" : "normal speed", backend->counted, backend->elapsed, perSecond,
              perSecond / 60.0, 1000.0 * backend->cpu / backend->counted);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_fast_forward REPLAY [seconds]\n");
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  dv::Replay replay;
  std::string error;
  if (!dv::loadReplayFile(std::filesystem::absolute(argv[1]), replay, error)) {
    std::fprintf(stderr, "bench_fast_forward: %s: %s\n", argv[1], error.c_str());
    return 2;
  }
  std::filesystem::current_path(DORVANE_RUN_DIR);
  pf::seedRandom(1);
  // Each speed in a process of its own: a fresh window, a fresh SDL.
  for (bool fast : {false, true}) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) _exit(measure(replay, fast, seconds));
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  return 0;
}
