// Runs the real program as a player starts it and prints what it measured;
// asserts nothing. Run under an X server, e.g.
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24 -noreset"
//     build/bench/startup/bench_startup [MODE]
// Modes:
//   (none) [--runs N]      start-up: exec to the first frame with the title picture
//                          and to the first title-menu frame, N launches (default 15)
//   --pacing [--frames N]  intervals between the presents of N frames (default 600)
//                          of the title menu
//   --pacing --replay FILE the same over a replay's play (dorvane --replay FILE)
//   --sleeps               how far nanosleep and SDL_Delay overshoot here
//                          (what the frame pacer's spin margin is chosen from)
//   --memory --replay FILE [--seconds S]  peak resident memory (VmHWM) while the
//                          replay plays for S seconds (default 60)
// The program is build/src/dorvane (or --program P, e.g. a copy of an older
// build; start-up takes several --program and runs them in turn) over build/run (DORVANE_DATA_DIR); it
// reports its moments through DORVANE_TRACE_STARTUP and DORVANE_TRACE_FRAMES.
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

struct Options {
  std::string mode = "startup";
  int runs = 15;
  int frames = 600;
  double seconds = 60;
  std::string replay;
  std::string program = DORVANE_PROGRAM;
  std::vector<std::string> programs;  // start-up: each in turn
};

// The running game with its stderr on a pipe read line by line.
class Game {
 public:
  explicit Game(const Options& o) {
    int fds[2];
    if (pipe(fds) != 0) return;
    started_ = nowNs();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      // A fresh user: no settings file, no save file.
      const std::string home = "/tmp/bench_startup_home";
      std::error_code ignored;
      std::filesystem::create_directories(home, ignored);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
      setenv("DORVANE_DATA_DIR", DORVANE_RUN_DIR, 1);
      setenv("DORVANE_TRACE_STARTUP", "1", 1);
      if (o.mode == "pacing") setenv("DORVANE_TRACE_FRAMES", "1", 1);
      std::vector<const char*> argv = {o.program.c_str(), "--windowed"};
      if (!o.replay.empty()) {
        argv.push_back("--replay");
        argv.push_back(o.replay.c_str());
      }
      argv.push_back(nullptr);
      execv(argv[0], const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  long long started() const { return started_; }
  pid_t pid() const { return pid_; }

  // The next line, or false after `timeoutMs` or at the end of the output.
  bool line(std::string& out, int timeoutMs) {
    for (;;) {
      const size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        out = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return false;
      char chunk[4096];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, size_t(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  long long started_ = 0;
  std::string buffer_;
};

// "dorvane: startup NAME NS" or "dorvane: frame NS".
bool parse(const std::string& line, std::string& name, long long& ns) {
  char what[64] = {}, label[64] = {};
  long long t = 0;
  if (std::sscanf(line.c_str(), "dorvane: %63s %63s %lld", what, label, &t) == 3) {
    name = label;
    ns = t;
    return true;
  }
  if (std::sscanf(line.c_str(), "dorvane: %63s %lld", what, &t) == 2) {
    name = what;
    ns = t;
    return true;
  }
  return false;
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
  return v[i];
}

// Several programs take turns, so that a machine whose load drifts
// treats them alike.
int startup(const Options& o) {
  const char* names[] = {"window", "game", "player", "title", "menu"};
  std::vector<std::string> programs = o.programs;
  if (programs.empty()) programs.push_back(DORVANE_PROGRAM);
  std::vector<std::map<std::string, std::vector<double>>> ms(programs.size());
  for (int run = 0; run < o.runs; ++run)
    for (size_t k = 0; k < programs.size(); ++k) {
      Options one = o;
      one.program = programs[k];
      Game g(one);
      std::string line, name;
      long long ns = 0;
      while (g.line(line, 10000))
        if (parse(line, name, ns)) {
          ms[k][name].push_back(double(ns - g.started()) / 1e6);
          if (name == "menu") break;
        }
      std::printf("run %2d %c:", run + 1, char('A' + k));
      for (const char* n : names)
        if (ms[k][n].size() == size_t(run + 1)) std::printf("  %s %.0f", n, ms[k][n].back());
      std::printf(" ms\n");
    }
  for (size_t k = 0; k < programs.size(); ++k) {
    std::printf("\n%c: %s\nms from exec, %d runs   median    p95\n", char('A' + k), programs[k].c_str(), o.runs);
    for (const char* n : names)
      std::printf("  %-24s %7.1f %7.1f\n", n, quantile(ms[k][n], 0.5), quantile(ms[k][n], 0.95));
  }
  return 0;
}

int pacing(const Options& o) {
  Game g(o);
  std::string line, name;
  long long ns = 0;
  bool counting = !o.replay.empty();
  int skip = o.replay.empty() ? 0 : 300;  // the replay's first seconds of play settle first
  std::vector<long long> shown;
  while (int(shown.size()) <= o.frames && g.line(line, 10000)) {
    if (!parse(line, name, ns)) continue;
    if (name == "menu") counting = true;
    if (name != "frame" || !counting) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    shown.push_back(ns);
  }
  if (shown.size() < 2) {
    std::printf("no frames\n");
    return 1;
  }
  std::vector<double> gaps;
  for (size_t i = 1; i < shown.size(); ++i) gaps.push_back(double(shown[i] - shown[i - 1]) / 1e6);
  const double span = double(shown.back() - shown.front()) / 1e9;
  double late = 0;
  for (double d : gaps) late += d > 17.5 ? 1 : 0;
  std::printf("%s, %zu intervals: mean %.3f Hz  median %.3f ms  p95 %.3f  p99 %.3f  max %.3f  min %.3f  >17.5 ms: %.0f\n",
              o.replay.empty() ? "title menu" : "play (replay)", gaps.size(), double(gaps.size()) / span,
              quantile(gaps, 0.5), quantile(gaps, 0.95), quantile(gaps, 0.99),
              *std::max_element(gaps.begin(), gaps.end()), *std::min_element(gaps.begin(), gaps.end()), late);
  return 0;
}

long vmHwmKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long kb = -1;
  while (f >> key) {
    if (key == "VmHWM:") {
      f >> kb;
      break;
    }
  }
  return kb;
}

int memory(const Options& o) {
  Game g(o);
  std::string line;
  long peak = 0;
  const long long end = g.started() + (long long)(o.seconds * 1e9);
  while (nowNs() < end) {
    while (g.line(line, 0)) {
    }
    const long kb = vmHwmKb(g.pid());
    if (kb < 0) break;
    peak = std::max(peak, kb);
    usleep(100000);
  }
  std::printf("peak resident memory (VmHWM) over %.0f s: %.1f MB\n", o.seconds, double(peak) / 1024.0);
  return 0;
}

// Overshoot of a relative sleep of `ms`, in microseconds, `n` times.
template <typename Sleep>
void overshoot(const char* name, int us, int n, Sleep sleep) {
  std::vector<double> late;
  for (int i = 0; i < n; ++i) {
    const long long t0 = nowNs();
    sleep(us);
    late.push_back(double(nowNs() - t0 - (long long)us * 1000) / 1000.0);
  }
  std::printf("  %-22s %5d us: overshoot median %6.0f us  p95 %6.0f  p99 %6.0f  max %6.0f\n", name, us,
              quantile(late, 0.5), quantile(late, 0.95), quantile(late, 0.99),
              *std::max_element(late.begin(), late.end()));
}

int sleeps() {
  std::printf("sleep overshoot, 300 sleeps each\n");
  for (int us : {500, 1000, 4000, 12000}) {
    overshoot("nanosleep", us, 300, [](int u) {
      timespec t{0, long(u) * 1000};
      nanosleep(&t, nullptr);
    });
    // SDL_Delay(ms) is nanosleep of whole milliseconds on Linux.
    if (us % 1000 == 0) overshoot("SDL_Delay (nanosleep ms)", us, 300, [](int u) {
      timespec t{0, long(u / 1000) * 1000000};
      nanosleep(&t, nullptr);
    });
  }
  std::vector<double> yields;
  for (int i = 0; i < 3000; ++i) {
    const long long t0 = nowNs();
    sched_yield();
    yields.push_back(double(nowNs() - t0) / 1000.0);
  }
  std::printf("  sched_yield: median %.1f us  p99 %.1f  max %.1f\n", quantile(yields, 0.5),
              quantile(yields, 0.99), *std::max_element(yields.begin(), yields.end()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--pacing" || a == "--memory" || a == "--sleeps") {
      o.mode = a.substr(2);
    } else if (a == "--runs" && more) {
      o.runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--frames" && more) {
      o.frames = std::max(2, std::atoi(argv[++i]));
    } else if (a == "--seconds" && more) {
      o.seconds = std::atof(argv[++i]);
    } else if (a == "--program" && more) {
      o.program = argv[++i];
      o.programs.push_back(o.program);
    } else if (a == "--replay" && more) {
      o.replay = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_startup [--runs N | --pacing [--frames N] | --memory [--seconds S]] [--replay FILE] [--program P]\n");
      return 2;
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  if (o.mode == "pacing") return pacing(o);
  if (o.mode == "sleeps") return sleeps();
  if (o.mode == "memory") {
    if (o.replay.empty()) {
      std::fprintf(stderr, "--memory needs --replay FILE (a game of the bonus mode)\n");
      return 2;
    }
    return memory(o);
  }
  return startup(o);
}
