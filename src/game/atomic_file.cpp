#include "game/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/user_file.h"

namespace dv {

namespace {

bool fail(const std::string& file, std::string& error) {
  error = file + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool replaceFileWhole(const std::string& named, const void* data, size_t size, std::string& error) {
  // Through a link to the player's own file; never over anything odd.
  std::string path;
  if (!writeTargetFor(named, path, error)) return false;
  const std::string temp = temporaryPathFor(path);
  // Whatever a cut-short write left there goes first, so that a FIFO cannot
  // hold the open and a link cannot lead the write elsewhere.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return fail(temp, error);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(temp, error);
  bool ok = writeAll(fd, data, size);
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    fail(temp, error);
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    fail(path, error);
    ::unlink(temp.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

}  // namespace dv
