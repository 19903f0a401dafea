// Where replays are kept and how they are written and read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/replay.h"

namespace dv {

// The folder of the replays: beside the save file, which today is the run
// folder the game works in.
std::filesystem::path replayFolder();

// "best-easy.dvr", "best-normal.dvr", "best-hard.dvr", "best-velto.dvr".
std::string bestReplayName(int32_t mode);
inline constexpr const char* LAST_REPLAY_NAME = "last.dvr";

// Replaces `path` atomically: a temporary file beside it is written, flushed
// and renamed over it, so an interrupted write leaves the old file whole.
// Anything but a regular file (or a link to one) at `path` is left alone;
// `why` then says what is there.
bool writeReplayFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                     std::string* why = nullptr);

// Reads and decodes a replay; on a fault `error` says why, for the user.
// A regular file, or a pipe (a FIFO or `<(...)`; one that nothing writes to
// reads as empty rather than being waited on); a device or folder is refused.
bool loadReplayFile(const std::filesystem::path& path, Replay& out, std::string& error);

}  // namespace dv
