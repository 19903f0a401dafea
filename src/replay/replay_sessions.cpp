#include "replay/replay_sessions.h"

#include <cstdio>

#include "game/access.h"
#include "game/game.h"
#include "gameplay/game_loop.h"
#include "gameplay/pause_menu.h"
#include "gameplay/play_session.h"
#include "platform/platform.h"
#include "player/aiming.h"
#include "player/player.h"
#include "replay/checkpoint.h"
#include "replay/replay_files.h"

namespace dv {

namespace {

std::function<void(const std::vector<uint8_t>&)> gSink;

constexpr int FAST_FORWARD = 4;
constexpr pf::Color LABEL_COLOR = pf::rgb(230, 60, 60);
constexpr pf::Color LABEL_SHADOW = pf::rgb(0, 0, 0);

ReplayFrame frameOf(const pf::HeldInput& in) {
  ReplayFrame f;
  for (size_t k = 0; k < in.keys.size(); ++k) f.keys[k] = in.keys[k];
  f.mouseDx = in.mouseX - MOUSE_HOME_X;
  f.mouseDy = in.mouseY - MOUSE_HOME_Y;
  f.buttons = uint8_t(in.mouseButtons & (pf::MOUSE_LEFT | pf::MOUSE_RIGHT));
  return f;
}

pf::HeldInput inputOf(const ReplayFrame& f) {
  pf::HeldInput in;
  for (size_t k = 0; k < in.keys.size(); ++k) in.keys[k] = f.keys[k];
  in.mouseX = MOUSE_HOME_X + f.mouseDx;
  in.mouseY = MOUSE_HOME_Y + f.mouseDy;
  in.mouseButtons = f.buttons;
  return in;
}

void keep(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string why;
  if (!writeReplayFile(replayFolder() / name, bytes, &why))
    std::fprintf(stderr, "dorvane: could not write the replay %s: %s\n", name.c_str(), why.c_str());
}

// The player's game, with every frame's input written down as the frame
// read it: after the pause menu, so the menu's time is no part of it; and
// after every frame, the checkpoint of the state it left.
class Recorder : public LivePlay {
 public:
  void starting(Game& game) override {
    replay_.buildId = buildId();
    replay_.mode = game.mode;
    replay_.start = captureRunState();
  }
  bool takeInput(Game& game) override {
    const bool running = game.running;
    LivePlay::takeInput(game);
    if (running && !game.running) replay_.end = ReplayEnd::Aborted;
    ReplayFrame frame = frameOf(pf::heldInput());
    frame.paused = paused();
    replay_.frames.push_back(frame);
    return true;
  }
  void presented(const Player& p) override {
    replay_.finalScore = p.score;
    notePlayFrame();
    replay_.checkpoints.push_back(CheckpointChain::stored(chain_.advance(int32_t(replay_.frames.size()))));
  }
  void scoreRecorded(bool newBest) override {
    if (!newBest) return;
    seal();
    keep(bestReplayName(replay_.mode), encodeReplay(replay_));
  }
  // After the game: a loop left with the game still running was left by a
  // closing window.
  void finish(const Game& game) {
    if (replay_.end != ReplayEnd::Aborted && game.running) replay_.end = ReplayEnd::Closed;
    seal();
  }
  const Replay& replay() const { return replay_; }

 private:
  // The last checkpoint, over the state the game ended in: nothing of play
  // changes once the end screen is up.
  void seal() {
    if (sealed_) return;
    replay_.checkpointInterval = FULL_CHECKPOINT_INTERVAL;
    replay_.finalCheckpoint = chain_.finish();
    sealed_ = true;
  }
  Replay replay_;
  CheckpointChain chain_;
  bool sealed_ = false;
};

class Playback : public PlaySession {
 public:
  Playback(const Replay& replay, const PlaybackOptions& options)
      : replay_(replay), options_(options), chain_(replay.checkpointInterval) {
    result_.checked = replay.version >= 2 && replay.checkpoints.size() == replay.frames.size();
  }

  void starting(Game&) override { restoreRunState(replay_.start); }
  bool frameAhead() override {
    if (result_.divergedAt != 0 && options_.stopAtDivergence) return false;
    return next_ < replay_.frames.size();
  }
  bool takeInput(Game& game) override {
    if (options_.viewer) {
      if (pf::keyHeld(pf::KEY_ESCAPE)) {
        result_.stopped = true;
        return false;
      }
      fast_ = pf::keyHeld(pf::KEY_TAB);
      pf::setFastForward(fast_ ? FAST_FORWARD : 1);
    }
    const ReplayFrame& frame = replay_.frames[next_++];
    if (frame.paused) applyPauseAftermath();
    pf::setHeldInput(inputOf(frame));
    // The abort of the pause menu, without the menu: the frame completes.
    if (next_ == replay_.frames.size() && replay_.end == ReplayEnd::Aborted) game.running = false;
    return true;
  }
  void overlay() override {
    if (!options_.viewer) return;
    const char* label = fast_ ? "REPLAY x4" : "REPLAY";
    pf::drawText(21, 21, label, LABEL_SHADOW);
    pf::drawText(20, 20, label, LABEL_COLOR);
  }
  void presented(const Player& p) override {
    result_.frames += 1;
    result_.score = p.score;
    if (!result_.checked || result_.divergedAt != 0) return;
    const uint64_t chain = chain_.advance(result_.frames);
    if (CheckpointChain::stored(chain) != replay_.checkpoints[size_t(result_.frames - 1)])
      result_.divergedAt = result_.frames;
  }
  bool keepsScore() const override { return false; }

  // The state after the game, everything once more, when every frame was
  // played and matched.
  void finish(const Game& game) {
    result_.running = game.running;
    if (!result_.checked || result_.divergedAt != 0 || result_.stopped ||
        size_t(result_.frames) != replay_.frames.size())
      return;
    if (chain_.finish() != replay_.finalCheckpoint) result_.divergedAt = result_.frames;
  }
  const PlaybackResult& result() const { return result_; }

 private:
  const Replay& replay_;
  PlaybackOptions options_;
  size_t next_ = 0;
  bool fast_ = false;
  PlaybackResult result_;
  CheckpointChain chain_;
};

}  // namespace

bool endsAsRecorded(const Replay& replay, const PlaybackResult& result) {
  // Only a closed window leaves a game running; an abort ends it too.
  return !result.stopped && result.divergedAt == 0 && result.frames == int32_t(replay.frames.size()) &&
         result.score == replay.finalScore && result.running == (replay.end == ReplayEnd::Closed);
}

void setReplaySink(std::function<void(const std::vector<uint8_t>&)> sink) { gSink = std::move(sink); }

void playRecordedGame(Game& game) {
  Recorder recorder;
  runGame(game, recorder);
  recorder.finish(game);
  if (recorder.replay().frames.empty()) return;
  const std::vector<uint8_t> bytes = encodeReplay(recorder.replay());
  keep(LAST_REPLAY_NAME, bytes);
  if (gSink) gSink(bytes);
}

PlaybackResult playReplay(Game& game, const Replay& replay, const PlaybackOptions& options) {
  const RunState before = captureRunState();
  const int32_t modeBefore = game.mode;
  if (pf::soundPlaying(game.titleMusic)) pf::stopSound(game.titleMusic);

  Playback playback(replay, options);
  game.mode = replay.mode;
  runGame(game, playback);
  playback.finish(game);
  pf::setFastForward(1);

  restoreRunState(before);
  game.mode = modeBefore;
  // Escape that stopped the replay must not reach the menu's Escape.
  if (options.viewer) pf::waitForRelease();
  return playback.result();
}

}  // namespace dv
