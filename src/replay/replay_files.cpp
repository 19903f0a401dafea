#include "replay/replay_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "game/atomic_file.h"
#include "game/game.h"
#include "game/save_file.h"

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

bool writeReplayFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::string error;
  return replaceFileWhole(path.string(), bytes.data(), bytes.size(), error);
}

bool loadReplayFile(const std::filesystem::path& path, Replay& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  // One byte more than a replay may have shows that the file is too large
  // without reading all of it.
  std::vector<uint8_t> bytes(REPLAY_MAX_BYTES + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (in.bad()) {
    error = "cannot read the file";
    return false;
  }
  bytes.resize(size_t(in.gcount()));
  return decodeReplay(bytes.data(), bytes.size(), out, error);
}

}  // namespace dv
