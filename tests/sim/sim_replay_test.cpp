// Replays through the simulator: a scripted game recorded with --record plays
// back with --replay to the same trace; a later game of a run replays from
// what the earlier ones left; the run folder keeps the last and the best
// replay; a bad or tampered file is refused with a message.
#include <string>
#include <vector>

#include "common/replay_bytes.h"
#include "replay/replay.h"
#include "sim/sim_fixture.h"

namespace {

using namespace simtest;

// The trace lines of the last game of a run: from its last frameClock 1 on.
std::vector<std::string> lastGame(const std::vector<std::string>& frames) {
  size_t first = 0;
  for (size_t i = 0; i < frames.size(); ++i)
    if (intField(frames[i], "frameClock") == 1) first = i;
  return {frames.begin() + long(first), frames.end()};
}

class SimReplay : public SimGameRun {
 protected:
  int record(const fs::path& dir, const std::string& script, int seed, const fs::path& trace, const fs::path& file) {
    return sim("--seed " + std::to_string(seed) + " --script " + q(fs::path(SIM_SCRIPTS) / script) + " --trace " +
               q(trace) + " --record " + q(file) + " --dir " + q(dir));
  }
};

// The game drives, turns, fires, throws a bomb, jumps, switches the view and
// pauses; its replay gives back every line of its trace, byte for byte.
TEST_F(SimReplay, RecordedGamePlaysBackToTheSameTrace) {
  const fs::path dir = makeRunDir("rec"), watch = makeRunDir("watch");
  ASSERT_EQ(record(dir, "normal_busy_pause.txt", 3, root_ / "game.jsonl", root_ / "game.dvr"), 0);
  const std::vector<std::string> frames = lines(readFile(root_ / "game.jsonl"));
  ASSERT_GT(frames.size(), 500u);
  EXPECT_EQ(readFile(dir / "last.dvr"), readFile(root_ / "game.dvr"));

  const dv::Replay replay = decode(root_ / "game.dvr");
  EXPECT_EQ(replay.frames.size(), frames.size());
  EXPECT_EQ(replay.finalScore, intField(frames.back(), "score"));
  EXPECT_EQ(replay.mode, 1);
  EXPECT_EQ(replay.end, dv::ReplayEnd::PlayedOut);
  EXPECT_EQ(replay.start.random.seed, 3u);
  EXPECT_EQ(replay.buildId, dv::buildId());

  std::string out, err;
  ASSERT_EQ(sim("--replay " + q(root_ / "game.dvr") + " --trace " + q(root_ / "again.jsonl") + " --dir " + q(watch),
                &out, &err),
            0)
      << err;
  EXPECT_EQ(out, "replay verified: " + std::to_string(frames.size()) + " frames, score " +
                     std::to_string(replay.finalScore) + "\n");
  EXPECT_EQ(readFile(root_ / "again.jsonl"), readFile(root_ / "game.jsonl"));
  // Watching writes nothing: no replay, no save file.
  EXPECT_FALSE(fs::exists(watch / "last.dvr"));
  EXPECT_FALSE(fs::exists(watch / "savedata.dat"));
}

// The third game of a run starts with the enemy pool the bonus mode grew,
// the random source far along and the enemies' models where the earlier
// games left them; its replay plays the same game, to the byte of its trace.
// The second game, a new best, was kept as best-normal.dvr and proves its
// score.
TEST_F(SimReplay, LaterGameOfARunReplaysFromWhatEarlierGamesLeft) {
  const fs::path dir = makeRunDir("run");
  ASSERT_EQ(record(dir, "three_games.txt", 5, root_ / "run.jsonl", root_ / "third.dvr"), 0);
  const std::vector<std::string> recorded = lastGame(lines(readFile(root_ / "run.jsonl")));
  ASSERT_GT(recorded.size(), 100u);
  ASSERT_EQ(intField(recorded.front(), "mode"), 2);
  EXPECT_EQ(intField(recorded.front(), "enemyPoolSize"), 500);
  const dv::Replay third = decode(root_ / "third.dvr");
  EXPECT_EQ(third.end, dv::ReplayEnd::Aborted);
  EXPECT_GT(third.start.random.draws, 1000u);
  EXPECT_GT(third.start.presents, 2000u);

  ASSERT_EQ(sim("--replay " + q(root_ / "third.dvr") + " --trace " + q(root_ / "third.jsonl") + " --dir " + q(dir)), 0);
  const std::vector<std::string> replayed = lines(readFile(root_ / "third.jsonl"));
  ASSERT_EQ(replayed.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(replayed[i], recorded[i]) << "frame " << i + 1;
  EXPECT_FALSE(third.start.models.empty()) << "the earlier games moved the enemies' models";

  ASSERT_TRUE(fs::exists(dir / "best-normal.dvr"));
  EXPECT_FALSE(fs::exists(dir / "best-velto.dvr")) << "an aborted game keeps no best replay";
  EXPECT_FALSE(fs::exists(dir / "best-hard.dvr"));
  const dv::Replay best = decode(dir / "best-normal.dvr");
  const std::string save = readFile(dir / "savedata.dat");
  ASSERT_EQ(save.size(), 16u);
  const int32_t savedNormal = int32_t(uint32_t(uint8_t(save[4])) | uint32_t(uint8_t(save[5])) << 8 |
                                      uint32_t(uint8_t(save[6])) << 16 | uint32_t(uint8_t(save[7])) << 24);
  EXPECT_GT(savedNormal, 0);
  EXPECT_EQ(best.finalScore, savedNormal);
  std::string out;
  EXPECT_EQ(sim("--replay " + q(dir / "best-normal.dvr") + " --dir " + q(dir), &out), 0);
  EXPECT_NE(out.find("score " + std::to_string(savedNormal)), std::string::npos) << out;
}

// A bonus-mode game scores from its first frame, but one that the window
// closes keeps no best replay, as it keeps no score; its last.dvr still
// replays, and ends with the game running.
TEST_F(SimReplay, GameEndedByClosingTheWindowKeepsNoBestReplay) {
  const fs::path dir = makeRunDir("closed");
  std::ofstream(root_ / "velto.txt") << "wait 10\ntap Enter\nwait 5\ntap Down\nwait 5\ntap Down\nwait 5\n"
                                        "tap Down\nwait 5\ntap Enter\nwait 10\ndown W\nwait 200\n";
  ASSERT_EQ(sim("--seed 2 --script " + q(root_ / "velto.txt") + " --dir " + q(dir)), 0);
  EXPECT_FALSE(fs::exists(dir / "best-velto.dvr"));
  EXPECT_FALSE(fs::exists(dir / "savedata.dat"));
  const dv::Replay last = decode(dir / "last.dvr");
  EXPECT_EQ(last.mode, 3);
  EXPECT_EQ(last.end, dv::ReplayEnd::Closed);
  EXPECT_GT(last.finalScore, 200);
  std::string out;
  EXPECT_EQ(sim("--replay " + q(dir / "last.dvr") + " --dir " + q(dir), &out), 0);
  EXPECT_NE(out.find("score " + std::to_string(last.finalScore)), std::string::npos) << out;
}

TEST_F(SimReplay, RefusesBadFilesAndReportsAReplayThatEndsDifferently) {
  const fs::path dir = makeRunDir("bad");
  ASSERT_EQ(record(dir, "normal_idle.txt", 7, root_ / "idle.jsonl", root_ / "idle.dvr"), 0);
  const Bytes good = readBytes(root_ / "idle.dvr");
  ASSERT_GT(good.size(), 100u);

  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  Bytes newer = good;
  newer[8] = 3;
  replaytest::reseal(newer);
  Bytes flipped = good;
  flipped[good.size() / 2] ^= 0x01;
  const std::vector<Case> cases = {
      {"newer", newer, "format version 3 is newer than this build reads (2)"},
      {"corrupted", flipped, "damaged: the checksum does not match"},
      {"truncated", Bytes(good.begin(), good.end() - 5), "truncated"},
      {"not a replay", Bytes{'s', 'a', 'v', 'e'}, "not a Dorvane replay"},
      {"empty", Bytes{}, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root_ / (std::string(c.name) + ".dvr");
    writeBytes(file, c.bytes);
    std::string err;
    EXPECT_EQ(sim("--replay " + q(file) + " --dir " + q(dir), nullptr, &err), 2);
    EXPECT_NE(err.find(file.string() + ": " + c.message), std::string::npos) << err;
  }
  std::string err;
  EXPECT_EQ(sim("--replay " + q(root_ / "missing.dvr") + " --dir " + q(dir), nullptr, &err), 2);
  EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
  EXPECT_EQ(sim("--replay " + q(root_ / "idle.dvr") + " --seed 7", nullptr, &err), 2);

  // A well-formed replay that claims another result is caught by playing it.
  dv::Replay claimed = decode(root_ / "idle.dvr");
  claimed.finalScore += 100;
  writeBytes(root_ / "claimed.dvr", dv::encodeReplay(claimed));
  EXPECT_EQ(sim("--replay " + q(root_ / "claimed.dvr") + " --dir " + q(dir), nullptr, &err), 3);
  EXPECT_NE(err.find("does not replay"), std::string::npos) << err;
  dv::Replay shorter = decode(root_ / "idle.dvr");
  shorter.frames.pop_back();
  shorter.checkpoints.pop_back();
  writeBytes(root_ / "shorter.dvr", dv::encodeReplay(shorter));
  EXPECT_EQ(sim("--replay " + q(root_ / "shorter.dvr") + " --dir " + q(dir), nullptr, &err), 3);
}

// Every checkpoint is compared: one that does not match, or a last one the
// trailer does not vouch for, is reported as the frame the game went apart.
// Input that makes another game is caught where it first acts.
TEST_F(SimReplay, ReportsTheFrameWhereAReplayDiverges) {
  const fs::path dir = makeRunDir("diverge");
  ASSERT_EQ(record(dir, "normal_busy_pause.txt", 3, root_ / "busy.jsonl", root_ / "busy.dvr"), 0);
  const dv::Replay good = decode(root_ / "busy.dvr");
  ASSERT_GT(good.frames.size(), 400u);
  const size_t last = good.frames.size();

  // The first frame whose input differs is where W is first held.
  size_t driven = 0;
  while (driven < last && !good.frames[driven].keys[0x11]) ++driven;
  ASSERT_LT(driven, last);

  struct Case {
    const char* name;
    void (*edit)(dv::Replay&, size_t);
    size_t at;          // the frame the message names
    size_t frameArg;
  };
  const Case cases[] = {
      {"a checkpoint", [](dv::Replay& r, size_t f) { r.checkpoints[f - 1] ^= 0x0100; }, 300, 300},
      {"the first", [](dv::Replay& r, size_t f) { r.checkpoints[f - 1] ^= 1; }, 1, 1},
      {"the last chain", [](dv::Replay& r, size_t) { r.finalCheckpoint ^= 1ull << 20; }, last, last},
      {"other input", [](dv::Replay& r, size_t f) { r.frames[f - 1].keys.reset(0x11); }, driven + 1, driven + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dv::Replay edited = good;
    c.edit(edited, c.frameArg);
    writeBytes(root_ / "edited.dvr", dv::encodeReplay(edited));
    std::string out, err;
    EXPECT_EQ(sim("--replay " + q(root_ / "edited.dvr") + " --dir " + q(dir), &out, &err), 3);
    EXPECT_NE(err.find("diverges at frame " + std::to_string(c.at) + " of " + std::to_string(last) + ":"),
              std::string::npos)
        << err;
    EXPECT_EQ(out, "");
  }
}

}  // namespace
