// The four replays that proved nothing, kept as they were found
// (tests/sim/evidence/): a best replay of a fourth game that does not replay
// its own game, a later game of a run that "verified" while it played
// another game, a replay that meant another game on a machine with other key
// bindings, and a crafted file that kept the verifier spinning.
#include <string>
#include <vector>

#include "common/replay_bytes.h"
#include "replay/replay.h"
#include "sim/sim_fixture.h"

namespace {

using namespace simtest;

const fs::path EVIDENCE = fs::path(SIM_SCRIPTS).parent_path() / "evidence";

class SimEvidence : public SimGameRun {
 protected:

  // Records every game of a run as game<n>.dvr under the root, with the
  // run's trace in run.jsonl; then verifies each in a folder without any
  // settings and checks that its trace is the recorded game's, line for
  // line. Returns the number of games.
  size_t recordAndVerifyEveryGame(const fs::path& runDir, const std::string& script, int seed) {
    EXPECT_EQ(sim("--seed " + std::to_string(seed) + " --script " + q(script) + " --trace " +
                  q(root_ / "run.jsonl") + " --record " + q(root_ / "game{n}.dvr") + " --dir " + q(runDir)),
              0);
    const std::vector<std::string> run = lines(readFile(root_ / "run.jsonl"));
    const fs::path watch = makeRunDir("watch" + std::to_string(seed));
    size_t games = 0;
    for (; fs::exists(root_ / ("game" + std::to_string(games + 1) + ".dvr")); ++games) {
      const std::string n = std::to_string(games + 1);
      SCOPED_TRACE("game " + n);
      const fs::path file = root_ / ("game" + n + ".dvr"), trace = root_ / ("again" + n + ".jsonl");
      std::string out, err;
      EXPECT_EQ(sim("--replay " + q(file) + " --trace " + q(trace) + " --dir " + q(watch), &out, &err), 0) << err;
      EXPECT_EQ(out.rfind("replay verified: ", 0), 0u) << out;
      const std::vector<std::string> replayed = lines(readFile(trace));
      if (replayed.empty()) continue;
      const int64_t present = intField(replayed.front(), "present");
      size_t at = 0;
      while (at < run.size() && intField(run[at], "present") != present) ++at;
      if (at + replayed.size() > run.size()) {
        ADD_FAILURE() << "the replayed game is not in the run's trace";
        continue;
      }
      for (size_t i = 0; i < replayed.size(); ++i) {
        if (replayed[i] == run[at + i]) continue;
        EXPECT_EQ(replayed[i], run[at + i]) << "frame " << i + 1;
        break;
      }
    }
    return games;
  }
};

// Case 1: the fourth game of a run, after two games ended by the tank's
// death, a rebinding of the view key, the view and the sensitivity changed
// and put back, a pause and an abort. Its best replay (format 1) ended at
// frame 2962 instead of 3217: at frame 114 a red chaser came to life, and
// the shots of that frame were tested against its model's collision data as
// the model's last draw, in an earlier game of the run, had left it; the
// verifier's model had never been drawn. That file stays what it is and is
// still read, with the note that it proves less. The same run in the
// simulator now keeps games that verify, every one of them.
TEST_F(SimEvidence, FourthGameOfARunWithComfortsBetweenGamesVerifies) {
  const fs::path watch = makeRunDir("old");
  std::string out, err;
  EXPECT_EQ(sim("--replay " + q(EVIDENCE / "replay-diverges-normal.dvr") + " --dir " + q(watch), &out, &err), 3);
  EXPECT_NE(err.find("is a format 1 replay: it carries no checkpoints"), std::string::npos) << err;
  EXPECT_NE(err.find("after 2962 frames with score 5800 the game had ended"), std::string::npos) << err;

  const fs::path dir = makeRunDir("run");
  std::ofstream(dir / "settings.ini") << "";
  ASSERT_EQ(recordAndVerifyEveryGame(dir, std::string(SIM_SCRIPTS) + "/four_games_with_comforts.txt", 1), 4u);
  EXPECT_NE(readFile(dir / "settings.ini").find("view = E"), std::string::npos) << "the view key was moved";
  const dv::Replay fourth = decode(root_ / "game4.dvr");
  EXPECT_EQ(fourth.version, 2);
  EXPECT_EQ(fourth.end, dv::ReplayEnd::PlayedOut);
  EXPECT_FALSE(fourth.start.models.empty());
  EXPECT_EQ(fourth.checkpoints.size(), fourth.frames.size());
}

// Case 2: the second game of a run "verified" with the right score while its
// trace left the recorded one at frame 24 (leftovers in the enemy records)
// and at frame 430, where chaser 11 comes to life: the replay hit it with a
// shot that the recorded game's chaser model, standing where the first game
// had left it, did not catch. Both games now replay to the same trace.
TEST_F(SimEvidence, LaterGameOfARunReplaysToTheRecordedTrace) {
  const fs::path dir = makeRunDir("run");
  ASSERT_EQ(recordAndVerifyEveryGame(dir, (EVIDENCE / "two_games.txt").string(), 3), 2u);
  const dv::Replay second = decode(root_ / "game2.dvr");
  EXPECT_EQ(second.frames.size(), 1104u);
  EXPECT_EQ(second.finalScore, 3200);
  EXPECT_GT(second.start.random.draws, 0u);
}

// Case 3: with forward bound to I, W drives nothing; the replay must say the
// same on a machine without that binding, and I must drive there as W.
TEST_F(SimEvidence, RemappedKeysReplayAsTheGameReadThem) {
  struct Case {
    const char* key;   // held for two seconds
    bool drives;
  };
  const Case cases[] = {{"W", false}, {"0x17", true}};  // 0x17: I
  const std::string script = readFile(EVIDENCE / "remapped_short.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const fs::path dir = makeRunDir(std::string("run_") + c.key), watch = makeRunDir(std::string("watch_") + c.key);
    fs::copy_file(EVIDENCE / "remapped_settings.ini", dir / "settings.ini");
    std::string text = script;
    for (const char* verb : {"down W", "up W"}) {
      const size_t at = text.find(verb);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::string(verb).size(), std::string(verb).substr(0, std::string(verb).size() - 1) + c.key);
    }
    std::ofstream(root_ / "short.txt") << text;
    ASSERT_EQ(sim("--seed 1 --script " + q(root_ / "short.txt") + " --trace " + q(root_ / "rec.jsonl") +
                  " --record " + q(root_ / "short.dvr") + " --dir " + q(dir)),
              0);
    std::string out, err;
    ASSERT_EQ(sim("--replay " + q(root_ / "short.dvr") + " --trace " + q(root_ / "rep.jsonl") + " --dir " + q(watch),
                  &out, &err),
              0)
        << err;
    const std::vector<std::string> recorded = lines(readFile(root_ / "rec.jsonl"));
    EXPECT_EQ(readFile(root_ / "rep.jsonl"), readFile(root_ / "rec.jsonl"));
    // The tank has landed by frame 30; W (or I) is held from frame 31 to 150.
    ASSERT_GT(recorded.size(), 140u);
    EXPECT_EQ(arrayField(recorded[140], "position") != arrayField(recorded[40], "position"), c.drives);
    // The file holds the game's codes: forward is W whichever key fed it.
    const dv::Replay replay = decode(root_ / "short.dvr");
    bool forward = false;
    for (const dv::ReplayFrame& f : replay.frames) forward = forward || f.keys[0x11];
    EXPECT_EQ(forward, c.drives);
  }
}

// Case 4: a file whose random state is all zero, checksum made right, spun
// for ever in a draw that repeats until it is not 0. It is refused at once;
// and a state one bit away from it, which draws zeros for a long while,
// plays to the end of its frames.
TEST_F(SimEvidence, ARandomStateNoGameCanHaveIsRefusedAndNoneStallsTheVerifier) {
  const fs::path dir = makeRunDir("stuck");
  std::string out, err;
  EXPECT_EQ(sim("--replay " + q(EVIDENCE / "replay-zero-random-state.dvr") + " --dir " + q(dir), &out, &err, 120), 2);
  EXPECT_NE(err.find("damaged: the random source's state is all zero"), std::string::npos) << err;

  dv::Replay nearly = decode(EVIDENCE / "replay-diverges-normal.dvr");
  nearly.start.random.words.fill(0);
  nearly.start.random.words[400] = 1;
  nearly.start.random.index = 0;
  writeBytes(root_ / "nearly.dvr", dv::encodeReplay(nearly));
  const int status = sim("--replay " + q(root_ / "nearly.dvr") + " --dir " + q(dir), &out, &err, 120);
  EXPECT_TRUE(status == 0 || status == 3) << status << ": " << err;
}

}  // namespace
