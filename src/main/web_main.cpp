// The game in the browser: the application over the web backend. The data
// is the page's preloaded package at /data; the high scores, the settings
// and the replays live in /save, which the page keeps in IndexedDB (web/).
// The page passes "--replay /save/<file>" to open with a replay.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/user_settings.h"
#include "game/save_file.h"
#include "main/replay_option.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

int main(int argc, char** argv) {
  dv::Opening opening;
  if (!dv::takeReplayOption(argc, argv, opening)) opening = {};  // refused: the title menu as usual
  pf::setDataFolder("/data");
  dv::setSaveFilePath("/save/savedata.dat");
  // The settings file is found through the XDG variable, as on the desktop.
  ::setenv("XDG_CONFIG_HOME", "/save/config", 1);
  pf::installWebBackend();
  const double now = emscripten_get_now() + emscripten_random() * 1e9;
  pf::seedRandom(uint32_t(uint64_t(now) ^ (uint64_t(now) >> 32)));
  // The browser's language, as the desktop follows the locale: the C library
  // here sets LANG from the browser's first preferred language.
  dv::useSettingsFile(dv::userSettingsPath(), dv::desktopLanguage());
  if (dv::runApplication(true, opening) != 0) {
    std::fputs("dorvane: the game needs WebGL 2\n", stderr);
    EM_ASM(if (Module['dorvaneFailed']) Module['dorvaneFailed']('webgl'));
    return 1;
  }
  EM_ASM(if (Module['dorvaneEnded']) Module['dorvaneEnded']());
  return 0;
}
