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

// The input one frame of play read: the held keys, the mouse's offset from
// the centre it is put back to every frame, and the buttons. The game pad is
// not read in play.
struct ReplayFrame {
  std::bitset<256> keys;           // by KeyCode
  int32_t mouseDx = 0, mouseDy = 0;
  uint8_t buttons = 0;             // MOUSE_LEFT | MOUSE_RIGHT
  bool operator==(const ReplayFrame&) const = default;
};

// How the recorded game ended.
enum class ReplayEnd : uint8_t {
  PlayedOut = 0,  // by itself: cleared, destroyed, or the bonus mode's end
  Aborted = 1,    // from the pause menu, opened on the last frame
  Closed = 2,     // the window closed
};

struct Replay {
  std::string buildId;             // the build that recorded it
  int32_t mode = 0;                // Mode
  RunState start;
  std::vector<ReplayFrame> frames;
  int32_t finalScore = 0;          // the tank's score after the last frame
  ReplayEnd end = ReplayEnd::PlayedOut;
  bool operator==(const Replay&) const = default;
};

inline constexpr uint16_t REPLAY_FORMAT_VERSION = 1;
// Larger than any file a game can produce; a larger file is refused unread.
inline constexpr size_t REPLAY_MAX_BYTES = size_t(8) << 20;

std::vector<uint8_t> encodeReplay(const Replay& replay);

// Reads a whole file's bytes. On a fault returns false with a sentence for
// the user in `error` ("truncated: ...", "format version 3 is newer ...").
bool decodeReplay(const uint8_t* data, size_t size, Replay& out, std::string& error);

// This build's identifier, written into every replay.
const char* buildId();

}  // namespace dv
