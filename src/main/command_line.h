// The options of the real game (dorvane --help lists them).
#pragma once

#include <string>

namespace dv {

struct CommandLine {
  enum class Action { Play, Help, Version, Fail };
  Action action = Action::Play;
  bool windowed = true;  // the last of --windowed / --fullscreen wins
  bool windowChosen = false;  // either was given: it overrides the settings file
  std::string error;     // for Fail: what was wrong, for a message on stderr
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// What --help and --version print.
std::string usageText();
std::string versionText();

}  // namespace dv
