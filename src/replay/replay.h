// One recorded game: how it started, the input of every frame of play as
// the game read it, and how it ended. The file format is docs/replays.md.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/run_state.h"

namespace dv {

// The input one frame of play read: the held keys as the game's codes
// (after the player's key bindings and a game controller's layout), the
// mouse's offset from the centre it is put back to every frame, and the
// buttons; and whether the pause menu opened before the frame.
struct ReplayFrame {
  std::bitset<256> keys;           // by KeyCode
  int32_t mouseDx = 0, mouseDy = 0;
  uint8_t buttons = 0;             // MOUSE_LEFT | MOUSE_RIGHT
  bool paused = false;             // format 2 on
  bool operator==(const ReplayFrame&) const = default;
};

// How the recorded game ended.
enum class ReplayEnd : uint8_t {
  PlayedOut = 0,  // by itself: cleared, destroyed, or the bonus mode's end
  Aborted = 1,    // from the pause menu, opened on the last frame
  Closed = 2,     // the window closed
};

struct Replay {
  uint16_t version = 2;            // of the file format it was read from or is written in
  std::string buildId;             // the build that recorded it
  int32_t mode = 0;                // Mode
  RunState start;
  std::vector<ReplayFrame> frames;
  // Format 2 on: the checkpoint after each frame (CheckpointChain::stored;
  // the whole state every checkpointInterval-th frame), and the whole
  // chain after the game.
  int32_t checkpointInterval = 60;
  std::vector<uint16_t> checkpoints;
  uint64_t finalCheckpoint = 0;
  int32_t finalScore = 0;          // the tank's score after the last frame
  ReplayEnd end = ReplayEnd::PlayedOut;
  bool operator==(const Replay&) const = default;
};

inline constexpr uint16_t REPLAY_FORMAT_VERSION = 2;
// What a verifier says of a format 1 file, after its name.
inline constexpr const char* FORMAT_1_NOTE =
    "is a format 1 replay: it carries no checkpoints, so it proves only how its game ended, not that the game "
    "replayed is the one recorded";
// Larger than any file a game can produce; a larger file is refused unread.
inline constexpr size_t REPLAY_MAX_BYTES = size_t(8) << 20;

// In replay.version: 2, or 1 (for tests and comparisons) when the replay has
// nothing format 1 cannot hold (no checkpoints, pauses or model placements).
std::vector<uint8_t> encodeReplay(const Replay& replay);

// Reads a whole file's bytes. On a fault returns false with a sentence for
// the user in `error` ("truncated: ...", "format version 3 is newer ...").
bool decodeReplay(const uint8_t* data, size_t size, Replay& out, std::string& error);

// This build's identifier, written into every replay.
const char* buildId();

}  // namespace dv
