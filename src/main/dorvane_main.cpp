// The game: the application over the SDL backend, in the current working
// directory (the run folder with model/, image/, sound/ and savedata.dat).
#include <chrono>
#include <cstdint>

#include "app/application.h"
#include "main/replay_option.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  dv::Opening opening;
  if (!dv::takeReplayOption(argc, argv, opening)) return 2;
  pf::installSdlBackend();
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  pf::seedRandom(uint32_t(uint64_t(now) ^ (uint64_t(now) >> 32)));
  return dv::runApplication(opening);
}
