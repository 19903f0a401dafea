// dorvane-sim: the application over the headless backend at full speed,
// driven by an input script, optionally writing a trace of every frame of
// play. See docs/simulator.md.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/user_settings.h"
#include "gameplay/game_loop.h"
#include "main/sim_script.h"
#include "main/sim_trace.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "replay/replay_files.h"
#include "replay/replay_sessions.h"

namespace {

// Defaults give a run with seed 1, no script, no trace and no recording. seedGiven is kept apart
// from seed, so an explicit "--seed 1" still conflicts with --replay.
struct Options {
  uint32_t seed = 1;
  bool seedGiven = false;
  std::string script, trace, dir, record, replay;
};

// Exit statuses besides 0 (success) and 1 (the platform could not start).
constexpr int EXIT_USAGE = 2;      // bad command line, script, trace path or replay file
constexpr int EXIT_MISMATCH = 3;   // the replay did not end as its trailer says

// In a --record path: the number of the game in the run.
constexpr const char* GAME_NUMBER = "{n}";

constexpr const char* USAGE =
    "usage: dorvane-sim [--seed N] [--script FILE] [--trace FILE] [--dir DIR] [--record FILE]\n"
    "       dorvane-sim --replay FILE [--trace FILE] [--dir DIR]\n"
    "  --seed N       seed of the random source (default 1)\n"
    "  --script FILE  input timeline; when it runs out a close is requested\n"
    "  --trace FILE   JSON Lines, one line per presented frame of play\n"
    "  --dir DIR      working directory: model/, image/, sound/, savedata.dat\n"
    "                 and, when present, settings.ini\n"
    "  --record FILE  the replay of every game played, written as it ends (the last game stays;\n"
    "                 {n} in FILE numbers the games 1, 2, ... and keeps them all)\n"
    "  --replay FILE  plays a replay and checks its final score and frame count\n";

// Paths given on the command line are taken from the starting directory.
std::string absolute(const std::string& path) {
  // An option that was not given stays empty, so it can still be told apart with empty(). Any
  // other path is resolved now, before main enters --dir, so a relative name refers to the
  // starting directory.
  return path.empty() ? path : std::filesystem::absolute(path).string();
}

// Returns false for --help, an option without a value, a bad seed, an unknown option, or --replay
// mixed with --seed, --script or --record. main then prints USAGE and exits with EXIT_USAGE. A
// repeated option keeps its last value.
bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    // Every option takes a value, so an option in the last place has none. "--help" is checked
    // before this because it takes none.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "dorvane-sim: %s needs a value\n", arg.c_str());
      return false;
    }
    const std::string value = argv[++i];
    if (arg == "--seed") {
      char* end = nullptr;
      const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
      // This rejects "" and trailing text such as "12x", where end stops at 'x'. It also rejects
      // anything above 32 bits, including "-1", which strtoull turns into the largest unsigned
      // long long.
      if (value.empty() || *end != '\0' || n > UINT32_MAX) {
        std::fprintf(stderr, "dorvane-sim: bad seed '%s'\n", value.c_str());
        return false;
      }
      o.seed = uint32_t(n);
      o.seedGiven = true;
    } else if (arg == "--record") {
      // The record path is only written when a game ends, which is after the chdir into --dir, so
      // it must already be absolute.
      o.record = absolute(value);
    } else if (arg == "--replay") {
      o.replay = absolute(value);
    } else if (arg == "--script") {
      o.script = absolute(value);
    } else if (arg == "--trace") {
      o.trace = absolute(value);
    } else if (arg == "--dir") {
      o.dir = value;
    } else {
      std::fprintf(stderr, "dorvane-sim: unknown option %s\n", arg.c_str());
      return false;
    }
  }
  if (!o.replay.empty() && (o.seedGiven || !o.script.empty() || !o.record.empty())) {
    std::fprintf(stderr, "dorvane-sim: --replay brings its own seed and input: no --seed, --script or --record\n");
    return false;
  }
  return true;
}

// Plays the replay and checks that it ends as its trailer says.
int runReplay(const Options& options, sim::TraceWriter& trace) {
  dv::Replay replay;
  std::string error;
  if (!dv::loadReplayFile(options.replay, replay, error)) {
    std::fprintf(stderr, "dorvane-sim: %s: %s\n", options.replay.c_str(), error.c_str());
    return EXIT_USAGE;
  }
  // A different build or an older format is only noted on stderr; the replay is still played and
  // checked.
  if (replay.buildId != dv::buildId())
    std::fprintf(stderr, "dorvane-sim: note: recorded by %s, this is %s\n", replay.buildId.c_str(), dv::buildId());
  if (replay.version < 2) std::fprintf(stderr, "dorvane-sim: note: %s %s\n", options.replay.c_str(), dv::FORMAT_1_NOTE);
  if (!options.dir.empty() && ::chdir(options.dir.c_str()) != 0) {
    std::fprintf(stderr, "dorvane-sim: cannot enter %s: %s\n", options.dir.c_str(), std::strerror(errno));
    return EXIT_USAGE;
  }

  pf::HeadlessBackend& backend = pf::installHeadless();
  // The replay's start counters make the first traced line carry the present number and
  // random-draw baseline of the recorded run, so these lines continue that run's trace.
  if (trace.isOpen()) {
    trace.continueRun(replay.start.presents, replay.start.tracedDraws);
    // The hook runs on each present; the check keeps out presents made while no play is in
    // progress.
    backend.onPresent = [&backend, &trace] {
      if (dv::playInProgress()) trace.writeFrame(backend);
    };
  }
  dv::PlaybackResult result;
  bool played = false;
  // The callback stores the outcome and sets played, so a run in which it never ran is told apart
  // from one that did.
  const int status = dv::runApplication(true, [&](dv::Game& game) {
    result = dv::playReplay(game, replay, {});
    played = true;
    return false;
  });
  // Closed before the verdict, so the trace is complete on disk whatever status follows.
  trace.close();
  if (status != 0 || !played) return 1;

  const int32_t frames = int32_t(replay.frames.size());
  if (result.divergedAt != 0) {
    std::fprintf(stderr,
                 "dorvane-sim: %s diverges at frame %d of %d: the state of play there is not the recorded one "
                 "(score %d)\n",
                 options.replay.c_str(), result.divergedAt, frames, result.score);
    return EXIT_MISMATCH;
  }
  if (!dv::endsAsRecorded(replay, result)) {
    // Indexed by the numeric value of replay.end, in the order ended, aborted, closed.
    static const char* const ENDS[] = {"ended", "was aborted", "was closed"};
    std::fprintf(stderr,
                 "dorvane-sim: %s does not replay: after %d frames with score %d the game %s, the file says "
                 "%d frames with score %d and the game %s\n",
                 options.replay.c_str(), result.frames, result.score, result.running ? "went on" : "had ended",
                 frames, replay.finalScore, ENDS[int(replay.end)]);
    return EXIT_MISMATCH;
  }
  std::printf("replay verified: %d frames, score %d\n", frames, replay.finalScore);
  return 0;
}

}  // namespace

// The steps run in a fixed order: options, the trace file, then either the replay path or script
// loading. After that come the chdir, the headless backend, scheduled input, hooks, the seed and
// the run. The trace and script are opened before the chdir, from absolute paths.
int main(int argc, char** argv) {
  Options options;
  if (!parseArgs(argc, argv, options)) {
    std::fputs(USAGE, stderr);
    return EXIT_USAGE;
  }
  sim::TraceWriter trace;
  if (!options.trace.empty() && !trace.open(options.trace)) {
    std::fprintf(stderr, "dorvane-sim: cannot write %s\n", options.trace.c_str());
    return EXIT_USAGE;
  }
  if (!options.replay.empty()) return runReplay(options, trace);

  sim::Script script;
  std::string error;
  // Without --script the Script stays empty with endTicks 0, so the close scheduled below falls at
  // tick 0.
  if (!options.script.empty() && !sim::loadScript(options.script, script, error)) {
    std::fprintf(stderr, "dorvane-sim: %s: %s\n", options.script.c_str(), error.c_str());
    return EXIT_USAGE;
  }
  if (!options.dir.empty() && ::chdir(options.dir.c_str()) != 0) {
    std::fprintf(stderr, "dorvane-sim: cannot enter %s: %s\n", options.dir.c_str(), std::strerror(errno));
    return EXIT_USAGE;
  }

  pf::HeadlessBackend& backend = pf::installHeadless();
  // A player's settings only when the run folder has them: without, the run
  // is the plain game. Anything at the name counts (a FIFO, a link that
  // loops): the settings code says what it is and leaves it alone.
  struct stat there {};
  if (!options.dir.empty() && ::lstat("settings.ini", &there) == 0) dv::useSettingsFile("settings.ini");
  for (const pf::InputEvent& e : script.events) backend.schedule(e);
  // The run always ends: once the script is exhausted the window is closed.
  pf::InputEvent close;
  // endTicks is the script clock after its last command, so a trailing wait delays the close. For
  // example, a script ending in "wait 2s" closes 6000 ticks after its last input event.
  close.atTicks = script.endTicks;
  close.type = pf::InputEvent::Type::Close;
  backend.schedule(close);

  if (trace.isOpen()) {
    backend.onPresent = [&backend, &trace] {
      if (dv::playInProgress()) trace.writeFrame(backend);
    };
  }
  if (!options.record.empty()) {
    const std::string pattern = options.record;
    // The pattern is copied into the lambda, which outlives this block. games is the lambda's own
    // counter and only rises when the pattern contains {n}.
    dv::setReplaySink([pattern, games = 0](const std::vector<uint8_t>& bytes) mutable {
      std::string path = pattern;
      // Only the first {n} is replaced: "run-{n}.rep" gives run-1.rep, run-2.rep and so on.
      // Without {n}, every game writes the same path and the last one remains.
      if (const size_t at = path.find(GAME_NUMBER); at != std::string::npos)
        path.replace(at, std::string(GAME_NUMBER).size(), std::to_string(++games));
      if (!dv::writeReplayFile(path, bytes)) std::fprintf(stderr, "dorvane-sim: cannot write %s\n", path.c_str());
    });
  }
  pf::seedRandom(options.seed);
  const int result = dv::runApplication();
  trace.close();
  return result == 0 ? 0 : 1;
}
