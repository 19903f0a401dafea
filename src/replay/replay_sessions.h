// Every game of the title menu is recorded; a replay is played back as a
// game of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "replay/replay.h"

namespace dv {

struct Game;

// Plays one game of game.mode on the player's input and records it. The
// replay is kept as last.dvr in the replay folder, and as best-<mode>.dvr
// as soon as the end screen stores a new best score (a game that the window
// closed, or the pause menu aborted, never does).
void playRecordedGame(Game& game);

// Hands every recorded game's file to `sink` too, once the game is over
// (the simulator's --record). An empty function stops it.
void setReplaySink(std::function<void(const std::vector<uint8_t>&)> sink);

struct PlaybackOptions {
  // Watched in the real window: the REPLAY label, Tab held for 4x speed,
  // Escape stops. Off, the replay runs as the simulator needs it: unmarked,
  // deaf to the keyboard.
  bool viewer = false;
  // Ends the replay at its first checkpoint that does not match (a check
  // needs no more); the viewer plays on.
  bool stopAtDivergence = true;
};

struct PlaybackResult {
  int32_t frames = 0;   // frames of play presented
  int32_t score = 0;    // the tank's score after the last of them
  bool stopped = false; // the viewer stopped it
  bool running = false; // the game had not ended when the replay did
  bool checked = false; // the file has checkpoints, and they were compared
  // The first frame whose state is not the recorded one (1 on), 0 when
  // every checkpoint matched.
  int32_t divergedAt = 0;
};

// Whether a played replay ended as its file says: every checkpoint matched,
// the same frames, the same score, and a game that ended by itself exactly
// when the recorded one did.
bool endsAsRecorded(const Replay& replay, const PlaybackResult& result);

// Plays `replay` from the state its game started in: its mode, settings,
// random source and run state. Nothing is recorded, no score is kept and
// the end screen does not wait. Afterwards the run is put back as it was,
// so the next game is the one it would have been.
PlaybackResult playReplay(Game& game, const Replay& replay, const PlaybackOptions& options);

}  // namespace dv
