// dorvane-sim end to end: a scripted Normal game with an idle tank, from the
// title menu to the save file, run twice for determinism.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "sim/sim_fixture.h"

namespace {

using namespace simtest;

TEST_F(SimRun, IdleNormalGameRecordsItsScoreAndRepeatsExactly) {
  const fs::path dirA = makeRunDir("a"), dirB = makeRunDir("b");
  ASSERT_EQ(runSim(dirA, "normal_idle.txt", root_ / "a.jsonl", 7), 0);
  ASSERT_EQ(runSim(dirB, "normal_idle.txt", root_ / "b.jsonl", 7), 0);

  const std::string traceA = readFile(root_ / "a.jsonl");
  EXPECT_EQ(traceA, readFile(root_ / "b.jsonl")) << "same script and seed must give the same trace";

  const std::vector<std::string> frames = lines(traceA);
  ASSERT_FALSE(frames.empty());
  for (const std::string& f : frames) ASSERT_EQ(intField(f, "mode"), 1);
  EXPECT_EQ(intField(frames.front(), "frameClock"), 1);
  EXPECT_EQ(arrayField(frames.front(), "hud"), "\"Score：0\",\"Time 5:00\"");

  const std::string& last = frames.back();
  bool enemiesSeen = false;
  for (const std::string& f : frames) enemiesSeen = enemiesSeen || !arrayField(f, "enemies").empty();
  if (!enemiesSeen) {
    EXPECT_EQ(frames.size(), 18000u);
    EXPECT_EQ(intField(last, "frameClock"), 18000);
    EXPECT_NE(arrayField(last, "hud").find("\"Time  0:00\""), std::string::npos) << arrayField(last, "hud");
  } else {
    // Enemies may end the game early; it still ends by one of the two checks.
    EXPECT_TRUE(intField(last, "frameClock") == 18000 || intField(last, "hp") <= 0);
  }

  // The first finished game creates the save file with the traced score.
  const std::string save = readFile(dirA / "savedata.dat");
  ASSERT_EQ(save.size(), 16u);
  const int64_t score = intField(last, "score");
  for (int i = 0; i < 16; ++i) {
    const uint8_t expected = (i >= 4 && i < 8) ? uint8_t(uint32_t(score) >> (8 * (i - 4))) : 0;
    EXPECT_EQ(uint8_t(save[size_t(i)]), expected) << "byte " << i;
  }
}

// Aborting from the pause menu writes nothing; deleting from the Options
// list writes 16 zero bytes.
TEST_F(SimRun, AbortLeavesTheSaveFileAndDeletionZeroesIt) {
  const fs::path dir = makeRunDir("d");
  const std::string scores = "\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00";
  std::ofstream(dir / "savedata.dat", std::ios::binary) << std::string(scores.data(), 16);

  ASSERT_EQ(runSim(dir, "easy_drive_abort.txt", root_ / "abort.jsonl", 3), 0);
  const std::vector<std::string> frames = lines(readFile(root_ / "abort.jsonl"));
  ASSERT_GT(frames.size(), 150u);
  EXPECT_LT(frames.size(), 400u);
  EXPECT_EQ(intField(frames.front(), "mode"), 0);
  EXPECT_EQ(intField(frames.front(), "hp"), 200);
  EXPECT_EQ(readFile(dir / "savedata.dat"), std::string(scores.data(), 16));

  ASSERT_EQ(runSim(dir, "delete_scores.txt", root_ / "delete.jsonl", 3), 0);
  EXPECT_EQ(readFile(dir / "savedata.dat"), std::string(16, '\0'));
  EXPECT_TRUE(readFile(root_ / "delete.jsonl").empty());  // no game, no lines
}

TEST_F(SimRun, EndsWhenTheScriptRunsOutAndRejectsBadArguments) {
  const fs::path dir = makeRunDir("c");
  const std::string sim = std::string("'") + DORVANE_SIM + "'";
  EXPECT_EQ(std::system((sim + " --dir '" + dir.string() + "'").c_str()), 0);  // no script: closes at once
  EXPECT_NE(std::system((sim + " --seed x 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((sim + " --script /nonexistent/script.txt 2>/dev/null").c_str()), 0);
  EXPECT_FALSE(fs::exists(dir / "savedata.dat"));
}

// A settings.ini in the run folder is the player's: the view, sensitivity,
// language and key bindings of the file act, and the file itself is left as
// it was (the run changes nothing in it).
TEST_F(SimRun, ASettingsFileInTheRunFolderIsThePlayers) {
  const fs::path plain = makeRunDir("plain");
  const fs::path set = makeRunDir("set");
  const std::string settings =
      "[display]\nlanguage = en\n[controls]\nview = first\nmouse_sensitivity = 0.5\n"
      "[keys]\nforward = I\nfire = F\n";
  std::ofstream(set / "settings.ini") << settings;

  ASSERT_EQ(runSim(plain, "easy_drive_abort.txt", root_ / "plain.jsonl", 3), 0);
  ASSERT_EQ(runSim(set, "easy_drive_abort.txt", root_ / "set.jsonl", 3), 0);
  const std::vector<std::string> a = lines(readFile(root_ / "plain.jsonl"));
  const std::vector<std::string> b = lines(readFile(root_ / "set.jsonl"));
  ASSERT_GT(a.size(), 150u);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(intField(a[0], "viewMode"), 1);
  EXPECT_EQ(intField(b[0], "viewMode"), -1);
  EXPECT_EQ(arrayField(a[0], "hud"), "\"Score：0\",\"Time 5:00\"");
  EXPECT_EQ(arrayField(b[0], "hud"), "\"Score: 0\",\"Time 5:00\"");
  // The script holds W: in the settings run W feeds nothing (I drives), so
  // that tank stays where it started.
  auto travel = [](const std::vector<std::string>& run) {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0, y = 0;
    std::sscanf(arrayField(run.front(), "position").c_str(), "%f,%f,%f", &x0, &y, &z0);
    std::sscanf(arrayField(run.back(), "position").c_str(), "%f,%f,%f", &x1, &y, &z1);
    return std::hypot(x1 - x0, z1 - z0);
  };
  EXPECT_GT(travel(a), 500.0f);
  EXPECT_LT(travel(b), 50.0f);
  EXPECT_EQ(readFile(set / "settings.ini"), settings);
  EXPECT_FALSE(fs::exists(plain / "settings.ini"));
}

// Odd things at settings.ini in the run folder are named in one line and
// left as they were, and the run is the plain game. A looping link used to
// end the simulator on an uncaught exception, and a FIFO held it for ever
// (hence the time limit).
TEST_F(SimRun, OddThingsAtTheSettingsNameAreNamedAndLeftAlone) {
  const fs::path plain = makeRunDir("plain");
  ASSERT_EQ(runSim(plain, "easy_drive_abort.txt", root_ / "plain.jsonl", 3), 0);
  const std::string plainTrace = readFile(root_ / "plain.jsonl");
  ASSERT_FALSE(plainTrace.empty());
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a link that loops", [](const fs::path& p) { fs::create_symlink("settings.ini", p); }},
      {"a FIFO, not a regular file", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone.ini", p); }},
      {"a folder, not a regular file", [](const fs::path& p) { fs::create_directory(p); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path run = makeRunDir("odd" + std::to_string(++n));
    c.make(run / "settings.ini");
    const fs::file_status before = fs::symlink_status(run / "settings.ini");
    const fs::path trace = root_ / ("odd" + std::to_string(n) + ".jsonl");
    std::string err;
    const int status = sim("--seed 3 --script '" + std::string(SIM_SCRIPTS) + "/easy_drive_abort.txt' --trace '" +
                               trace.string() + "' --dir '" + run.string() + "'",
                           nullptr, &err, 120);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "dorvane: settings.ini: " + std::string(c.what) +
                       "; using the default settings and leaving the file alone\n");
    EXPECT_TRUE(readFile(trace) == plainTrace);
    EXPECT_EQ(fs::symlink_status(run / "settings.ini").type(), before.type());
    EXPECT_FALSE(fs::exists(run / "settings.ini.bad"));
  }
}

}  // namespace
