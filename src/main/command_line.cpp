/*
 * Reads the arguments left to right into a CommandLine. Help and version only set the action and
 * scanning goes on, so the last of them wins and a later bad argument still fails. The first
 * argument that is not recognised ends the scan with Fail and a message. --replay is not known
 * here: main removes it from argv before calling this. usageText and versionText build what main
 * prints for Help and Version.
 */
#include "main/command_line.h"

namespace dv {

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  // Starts at 1, skipping the program name.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      c.action = CommandLine::Action::Help;
    } else if (arg == "--version") {
      c.action = CommandLine::Action::Version;
    } else if (arg == "--fullscreen") {
      c.windowed = false;
      c.windowChosen = true;
    } else if (arg == "--windowed") {
      c.windowed = true;
      c.windowChosen = true;
    } else {
      c.action = CommandLine::Action::Fail;
      // For example, "-x" gives "unknown option '-x'"; "foo" and a lone "-" give "unexpected
      // argument".
      c.error = (arg.size() > 1 && arg[0] == '-' ? "unknown option '" : "unexpected argument '") + arg + "'";
      return c;
    }
  }
  return c;
}

std::string usageText() {
  return "Usage: dorvane [OPTION]...\n"
         "Drive a toy tank across a table top and survive five minutes.\n"
         "\n"
         "  --fullscreen     play on the whole screen\n"
         "  --windowed       play in a window (the default)\n"
         "  --replay FILE    watch a recorded game first (hold Tab: 4x, Esc: stop)\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "The game reads its data from $DORVANE_DATA_DIR, else from ../share/dorvane\n"
         "beside the program, else from the current folder. The high scores and the\n"
         "replays (last.dvr, best-MODE.dvr) are kept in $XDG_DATA_HOME/dorvane/\n"
         "(~/.local/share/dorvane/ when XDG_DATA_HOME is not set), the settings in\n"
         "$XDG_CONFIG_HOME/dorvane/settings.ini (~/.config/dorvane/settings.ini).\n"
         "See dorvane(6).\n";
}

std::string versionText() { return std::string("dorvane ") + DORVANE_VERSION + "\n"; }

}  // namespace dv
