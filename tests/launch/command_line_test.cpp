// The options of the real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/command_line.h"

namespace {

using Action = dv::CommandLine::Action;

// Puts a program name at argv[0] so the arguments under test start at argv[1]. The pointers stay
// valid because args, this function's own copy, lives through the parse call.
dv::CommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "dorvane");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return dv::parseCommandLine(int(argv.size()), argv.data());
}

TEST(CommandLine, ActionsAndTheWindowChoice) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    bool windowed;
  };
  // The cases show that windowed defaults to true, that the last of --fullscreen and --windowed
  // wins, and that the window choice is still recorded for Help and Fail. For example,
  // "--fullscreen", "--bogus" gives Fail with windowed false.
  const Case cases[] = {
      {{}, Action::Play, true},
      {{"--fullscreen"}, Action::Play, false},
      {{"--windowed"}, Action::Play, true},
      {{"--windowed", "--fullscreen"}, Action::Play, false},  // the last one counts
      {{"--fullscreen", "--windowed"}, Action::Play, true},
      {{"--help"}, Action::Help, true},
      {{"-h", "--fullscreen"}, Action::Help, false},
      {{"--version"}, Action::Version, true},
      {{"--fullscreen", "--bogus"}, Action::Fail, false},
      {{"--help", "--bogus"}, Action::Fail, true},  // a mistake is reported even with --help
      {{"-"}, Action::Fail, true},
      {{"--Fullscreen"}, Action::Fail, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const dv::CommandLine got = parse(c.args);
    EXPECT_EQ(got.action, c.action);
    EXPECT_EQ(got.windowed, c.windowed);
    // Only an explicit choice overrides the settings file.
    const bool chosen = std::find(c.args.begin(), c.args.end(), "--fullscreen") != c.args.end() ||
                        std::find(c.args.begin(), c.args.end(), "--windowed") != c.args.end();
    // windowChosen is checked only for Play, so other actions may leave it as they like.
    if (c.action == Action::Play) { EXPECT_EQ(got.windowChosen, chosen); }
    EXPECT_EQ(got.error.empty(), c.action != Action::Fail);
  }
}

// A leading dash makes an unknown option, except for a lone "-", which counts as an unexpected
// argument.
TEST(CommandLine, ErrorsNameTheArgumentAndTellOptionsFromOtherWords) {
  EXPECT_EQ(parse({"--fulscreen"}).error, "unknown option '--fulscreen'");
  EXPECT_EQ(parse({"-f"}).error, "unknown option '-f'");
  EXPECT_EQ(parse({"stage2"}).error, "unexpected argument 'stage2'");
  EXPECT_EQ(parse({"-"}).error, "unexpected argument '-'");
}

TEST(CommandLine, HelpListsEveryOptionAndVersionIsOneLine) {
  const std::string help = dv::usageText();
  for (const char* option : {"--fullscreen", "--windowed", "--replay", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // The expected text is built by literal concatenation, so DORVANE_VERSION must be a string
  // literal macro.
  EXPECT_EQ(dv::versionText(), "dorvane " DORVANE_VERSION "\n");
}

}  // namespace
