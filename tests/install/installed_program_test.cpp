// The installed program's command line, and its man page.
#include <gtest/gtest.h>

#include <regex>

#include "install/child_process.h"
#include "install/prefix.h"

namespace installtest {
namespace {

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
  EXPECT_EQ(run({program(), "--version"}).out, version);
}

TEST(InstalledProgram, ManPageRendersWithoutWarningsAndCoversEveryOption) {
  const std::string page = installed("share/man/man6/dorvane.6");
  const Output lint = run({"/usr/bin/groff", "-man", "-ww", "-z", page});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
  EXPECT_EQ(lint.err, "") << "groff warns";

  const Output rendered = run({"/usr/bin/man", "--warnings", "-l", page}, "/",
                              {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}, {"LC_ALL", "C.UTF-8"}});
  EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
  EXPECT_EQ(rendered.err, "");
  EXPECT_NE(rendered.out.find(std::string("dorvane ") + DORVANE_VERSION), std::string::npos);
  for (const char* section : {"OPTIONS", "CONTROLS", "FILES", "ENVIRONMENT", "EXIT STATUS"})
    EXPECT_NE(rendered.out.find(section), std::string::npos) << section;

  // Every option --help lists has its entry in the page.
  const std::string help = run({program(), "--help"}).out;
  const std::regex option("(--[a-z]+)");
  int options = 0;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it, ++options)
    EXPECT_NE(rendered.out.find((*it)[1].str()), std::string::npos) << (*it)[1].str();
  EXPECT_GE(options, 4);
}

}  // namespace
}  // namespace installtest
