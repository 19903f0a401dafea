// dorvane-sim: the application over the headless backend at full speed,
// driven by an input script, optionally writing a trace of every frame of
// play. See docs/simulator.md.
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

namespace {

struct Options {
  uint32_t seed = 1;
  std::string script, trace, dir;
};

constexpr const char* USAGE =
    "usage: dorvane-sim [--seed N] [--script FILE] [--trace FILE] [--dir DIR]\n"
    "  --seed N       seed of the random source (default 1)\n"
    "  --script FILE  input timeline; when it runs out a close is requested\n"
    "  --trace FILE   JSON Lines, one line per presented frame of play\n"
    "  --dir DIR      working directory: model/, image/, sound/, savedata.dat\n"
    "                 and, when present, settings.ini\n";

// Paths given on the command line are taken from the starting directory.
std::string absolute(const std::string& path) {
  return path.empty() ? path : std::filesystem::absolute(path).string();
}

bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    if (i + 1 >= argc) {
      std::fprintf(stderr, "dorvane-sim: %s needs a value\n", arg.c_str());
      return false;
    }
    const std::string value = argv[++i];
    if (arg == "--seed") {
      char* end = nullptr;
      const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || n > UINT32_MAX) {
        std::fprintf(stderr, "dorvane-sim: bad seed '%s'\n", value.c_str());
        return false;
      }
      o.seed = uint32_t(n);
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
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArgs(argc, argv, options)) {
    std::fputs(USAGE, stderr);
    return 2;
  }

  sim::Script script;
  std::string error;
  if (!options.script.empty() && !sim::loadScript(options.script, script, error)) {
    std::fprintf(stderr, "dorvane-sim: %s: %s\n", options.script.c_str(), error.c_str());
    return 2;
  }
  sim::TraceWriter trace;
  if (!options.trace.empty() && !trace.open(options.trace)) {
    std::fprintf(stderr, "dorvane-sim: cannot write %s\n", options.trace.c_str());
    return 2;
  }
  if (!options.dir.empty() && ::chdir(options.dir.c_str()) != 0) {
    std::fprintf(stderr, "dorvane-sim: cannot enter %s: %s\n", options.dir.c_str(), std::strerror(errno));
    return 2;
  }

  pf::HeadlessBackend& backend = pf::installHeadless();
  // A player's settings only when the run folder has them: without, the run
  // is the plain game.
  if (!options.dir.empty() && std::filesystem::exists("settings.ini")) dv::useSettingsFile("settings.ini");
  for (const pf::InputEvent& e : script.events) backend.schedule(e);
  // The run always ends: once the script is exhausted the window is closed.
  pf::InputEvent close;
  close.atTicks = script.endTicks;
  close.type = pf::InputEvent::Type::Close;
  backend.schedule(close);

  if (trace.isOpen()) {
    backend.onPresent = [&backend, &trace] {
      if (dv::playInProgress()) trace.writeFrame(backend);
    };
  }
  pf::seedRandom(options.seed);
  const int result = dv::runApplication();
  trace.close();
  return result == 0 ? 0 : 1;
}
