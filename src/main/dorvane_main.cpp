// The game: the application over the SDL backend, in the current working
// directory (the run folder with model/, image/, sound/ and savedata.dat).
#include <chrono>
#include <cstdint>

#include "app/application.h"
#include "app/user_settings.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

int main() {
  pf::installSdlBackend();
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  pf::seedRandom(uint32_t(uint64_t(now) ^ (uint64_t(now) >> 32)));
  dv::useSettingsFile(dv::userSettingsPath());
  return dv::runApplication();
}
