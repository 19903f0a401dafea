// The installed program's command line, its start-up failures, and its man page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <regex>

#include "install/child_process.h"
#include "install/prefix.h"

namespace installtest {
namespace {

// Each case runs the installed program and checks its exit status and both streams. An empty
// expectation demands a stream with no output at all, so help and version write nothing to stderr
// and mistakes nothing to stdout. Status 2 marks a usage mistake even when --help comes first.
TEST(InstalledProgram, CommandLine) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out, err;  // text each stream must contain; "" for an empty stream
  };
  const std::string version = std::string("dorvane ") + DORVANE_VERSION + "\n";
  const Case cases[] = {
      {{"--version"}, 0, version, ""},
      {{"--help"}, 0, "Usage: dorvane [OPTION]...", ""},
      {{"-h"}, 0, "Usage: dorvane [OPTION]...", ""},
      {{"--fullscreen", "--help"}, 0, "--fullscreen", ""},
      {{"--fulscreen"}, 2, "", "dorvane: unknown option '--fulscreen'"},
      {{"--help", "-x"}, 2, "", "dorvane: unknown option '-x'"},
      {{"level2"}, 2, "", "dorvane: unexpected argument 'level2'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> argv = {program()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Output o = run(argv);
    EXPECT_EQ(o.exitCode, c.exitCode);
    if (c.out.empty()) EXPECT_EQ(o.out, "");
    else EXPECT_NE(o.out.find(c.out), std::string::npos) << o.out;
    if (c.err.empty()) EXPECT_EQ(o.err, "");
    else EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
  // The cases only search for the version text. This compares the whole stdout, so --version must
  // print exactly that one line with its newline.
  EXPECT_EQ(run({program(), "--version"}).out, version);
}

// Start-up failures: without a display (or OpenGL 3.3) the game ends at
// once with -1 (exit status 255); without its data it says where it looked
// and ends with 1. Nothing of the user's is written either way.
TEST(InstalledProgram, StartUpFailuresEndWithTheirOwnStatusAndMessage) {
  // A fresh scratch home lets each case check that no save file appears. It is removed after all
  // the cases.
  char pattern[] = "/tmp/dorvane-nodisplay-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string home = pattern;
  struct Case {
    const char* what;
    std::optional<std::string> dataDir;
    int exitCode;
    std::string message;
  };
  // With DORVANE_DATA_DIR unset, the first case finds its data by itself and fails on the display.
  // The second points at a folder under the scratch home that this test never creates.
  const Case cases[] = {
      {"no display", std::nullopt, 255, "dorvane: the game needs a display and OpenGL 3.3\n"},
      {"no data", home + "/nothing", 1, "dorvane: no game data in " + home + "/nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The display variables are removed so there is no X or Wayland server to open.
    const Output o = run({program()}, "/",
                         {{"DISPLAY", std::nullopt},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt},
                          {"HOME", home},
                          {"XDG_CONFIG_HOME", home + "/config"},
                          {"XDG_DATA_HOME", home + "/data"},
                          {"DORVANE_DATA_DIR", c.dataDir}});
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(std::filesystem::exists(home + "/data/dorvane/savedata.dat"));
  }
  std::filesystem::remove_all(home);
}

// With -ww groff reports every warning and -z discards the output, so anything on stderr is a
// warning.
TEST(InstalledProgram, ManPageRendersWithoutWarningsAndCoversEveryOption) {
  const std::string page = installed("share/man/man6/dorvane.6");
  const Output lint = run({"/usr/bin/groff", "-man", "-ww", "-z", page});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
  EXPECT_EQ(lint.err, "") << "groff warns";

  // man -l renders the file directly. Cat as pager keeps it from waiting for input, MANWIDTH fixes
  // the wrapping, and the C locale keeps the section names searched for below in English.
  const Output rendered = run({"/usr/bin/man", "--warnings", "-l", page}, "/",
                              {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}, {"LC_ALL", "C.UTF-8"}});
  EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
  EXPECT_EQ(rendered.err, "");
  EXPECT_NE(rendered.out.find(std::string("dorvane ") + DORVANE_VERSION), std::string::npos);
  for (const char* section : {"OPTIONS", "CONTROLS", "FILES", "ENVIRONMENT", "EXIT STATUS"})
    EXPECT_NE(rendered.out.find(section), std::string::npos) << section;

  // Every option --help lists has its entry in the page.
  const std::string help = run({program(), "--help"}).out;
  // Captures each long option in the --help text, e.g. "--fullscreen". The count check below fails
  // if the regex stops matching, which would otherwise pass with no checks at all.
  const std::regex option("(--[a-z]+)");
  int options = 0;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it, ++options)
    EXPECT_NE(rendered.out.find((*it)[1].str()), std::string::npos) << (*it)[1].str();
  EXPECT_GE(options, 4);
}

}  // namespace
}  // namespace installtest
