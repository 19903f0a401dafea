#include "replay/replay_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/game.h"
#include "app/save_file.h"

namespace dv {

namespace {

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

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
  // One fixed name: a write cut short leaves at most this file, reused next time.
  const std::string temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes.data(), bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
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
