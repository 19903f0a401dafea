#include "replay/replay_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/atomic_file.h"
#include "game/game.h"
#include "game/save_file.h"
#include "game/user_file.h"

namespace dv {

// Beside the save file: in the user's data folder for the real game, in the
// run folder for the simulator.
std::filesystem::path replayFolder() {
  const std::filesystem::path save = saveFilePath();
  return save.has_parent_path() ? save.parent_path() : std::filesystem::path(".");
}

std::string bestReplayName(int32_t mode) {
  static const char* const NAMES[] = {"easy", "normal", "hard", "velto"};
  const int32_t m = mode >= MODE_EASY && mode <= MODE_VELTO ? mode : MODE_EASY;
  return std::string("best-") + NAMES[m] + ".dvr";
}

bool writeReplayFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why) {
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::string error;
  const bool written = replaceFileWhole(path.string(), bytes.data(), bytes.size(), error);
  if (!written && why) *why = error;
  return written;
}

bool loadReplayFile(const std::filesystem::path& path, Replay& out, std::string& error) {
  int fd = -1;
  std::string why;
  switch (openUserFile(path.string(), fd, why, true)) {
    case UserFileOpen::Missing:
      error = std::string("cannot open: ") + std::strerror(ENOENT);
      return false;
    case UserFileOpen::Refused:
      error = "cannot open: " + why;
      return false;
    case UserFileOpen::Ok:
      break;
  }
  // One byte more than a replay may have shows that the file is too large
  // without reading all of it.
  std::string bytes;
  const bool read = readUpTo(fd, REPLAY_MAX_BYTES + 1, bytes, why);
  ::close(fd);
  if (!read) {
    error = "cannot read the file: " + why;
    return false;
  }
  return decodeReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error);
}

}  // namespace dv
