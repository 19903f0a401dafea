// The game: the application over the SDL backend. Installed, it reads its
// data from the install's data folder (<prefix>/share/dorvane, or what the
// layout names) and keeps the high scores in the user's data folder,
// whatever the current folder is (see main/install_paths.h).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/application.h"
#include "app/user_settings.h"
#include "game/save_file.h"
#include "main/command_line.h"
#include "main/install_paths.h"
#include "main/replay_option.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  dv::Opening opening;
  if (!dv::takeReplayOption(argc, argv, opening)) return 2;
  const dv::CommandLine options = dv::parseCommandLine(argc, argv);
  switch (options.action) {
    case dv::CommandLine::Action::Help:
      std::fputs(dv::usageText().c_str(), stdout);
      return 0;
    case dv::CommandLine::Action::Version:
      std::fputs(dv::versionText().c_str(), stdout);
      return 0;
    case dv::CommandLine::Action::Fail:
      std::fprintf(stderr, "dorvane: %s\nTry 'dorvane --help' for the options.\n", options.error.c_str());
      return 2;
    case dv::CommandLine::Action::Play:
      break;
  }

  const std::string data = dv::findDataFolder(std::getenv("DORVANE_DATA_DIR"), dv::executablePath());
  if (!dv::holdsGameData(data)) {
    std::fprintf(stderr, "dorvane: no game data in %s (DORVANE_DATA_DIR names the folder of model/, image/, sound/)\n",
                 data.empty() ? "the current folder" : data.c_str());
    return 1;
  }
  pf::setDataFolder(data.c_str());
  dv::setSaveFilePath(dv::findSaveFile(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));

  // The window's class is the application id, so desktops match the window
  // with the installed desktop entry and its icon. A class set by the user wins.
  ::setenv("SDL_VIDEO_X11_WMCLASS", DORVANE_APP_ID, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", DORVANE_APP_ID, 0);

  pf::installSdlBackend();
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  pf::seedRandom(uint32_t(uint64_t(now) ^ (uint64_t(now) >> 32)));
  dv::useSettingsFile(dv::userSettingsPath(), dv::desktopLanguage());
  // An explicit --windowed or --fullscreen wins over the settings file.
  if (options.windowChosen) pf::setFullscreen(!options.windowed);
  if (dv::runApplication(options.windowed, opening) != 0) {
    std::fputs("dorvane: the game needs a display and OpenGL 3.3\n", stderr);
    return -1;  // exit status 255: the platform could not start
  }
  return 0;
}
