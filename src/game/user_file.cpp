#include "game/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dv {

namespace {

// A copy larger than this is not made: no settings or save file is that
// large, and copying a sparse file of a terabyte would fill the disk.
constexpr off_t KEEP_ASIDE_MAX = off_t(64) << 20;
// settings.ini.bad, .bad.1 ... .bad.99, then the copy is given up.
constexpr int KEEP_ASIDE_NAMES = 100;

std::string what(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

std::string notRegular(mode_t mode) { return what(mode) + ", not a regular file"; }

// Why a path could not be followed to anything: `err` is stat's errno.
std::string unreachable(const std::string& path, int err) {
  if (err == ELOOP) return "a link that loops";
  struct stat st {};
  if (err == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return "a link to nothing";
  return std::strerror(err);
}

bool accepted(mode_t mode, bool pipes) { return S_ISREG(mode) || (pipes && S_ISFIFO(mode)); }

// Creates the first free name for the copy; never opens anything that is
// already there, a link included.
int createCopy(const std::string& base, std::string& name, std::string& error) {
  for (int n = 0; n < KEEP_ASIDE_NAMES; ++n) {
    name = base + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = name + ": " + std::strerror(errno);
      return -1;
    }
  }
  error = base + ".bad: that name and the next " + std::to_string(KEEP_ASIDE_NAMES - 1) + " are taken";
  return -1;
}

}  // namespace

bool writeAll(int fd, const void* bytes, size_t size) {
  const char* data = static_cast<const char*>(bytes);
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

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolderOf(const std::string& path) {
  const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

UserFileOpen openUserFile(const std::string& path, int& fd, std::string& error, bool pipes) {
  fd = -1;
  // Looked at before it is opened: a device is never opened at all.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    struct stat link {};
    if (err == ENOENT && ::lstat(path.c_str(), &link) != 0) return UserFileOpen::Missing;
    error = unreachable(path, err);
    return UserFileOpen::Refused;
  }
  if (!accepted(st.st_mode, pipes)) {
    error = notRegular(st.st_mode);
    return UserFileOpen::Refused;
  }
  // Non-blocking, and checked again once open: what was looked at may have
  // been replaced since by a FIFO, whose open would wait for a writer.
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return UserFileOpen::Refused;
  }
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !accepted(st.st_mode, pipes)) {
    error = known ? notRegular(st.st_mode) : std::string(std::strerror(errno));
    ::close(fd);
    fd = -1;
    return UserFileOpen::Refused;
  }
  // A regular file's reads never wait; a pipe the player named is read as
  // they asked (one without a writer reads as empty).
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return UserFileOpen::Ok;
}

bool readUpTo(int fd, size_t limit, std::string& out, std::string& error) {
  char buffer[16384];
  while (limit > 0) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    out.append(buffer, size_t(n));
    limit -= size_t(n);
  }
  return true;
}

bool writeTargetFor(const std::string& path, std::string& target, std::string& error) {
  struct stat st {};
  // Nothing there (or a folder on the way that is wrong): the write itself
  // makes the file or says what stops it.
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
    target = path;
    return true;
  }
  if (!S_ISLNK(st.st_mode)) {
    error = path + ": " + notRegular(st.st_mode);
    return false;
  }
  if (::stat(path.c_str(), &st) != 0) {
    error = path + ": " + unreachable(path, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": " + notRegular(st.st_mode);
    return false;
  }
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  target = real;
  std::free(real);
  return true;
}

bool keepAside(const std::string& path, std::string& kept, std::string& error) {
  kept.clear();
  std::string source;
  if (!writeTargetFor(path, source, error)) return false;
  int in = -1;
  std::string why;
  switch (openUserFile(source, in, why)) {
    case UserFileOpen::Missing:
      return true;
    case UserFileOpen::Refused:
      error = source + ": " + why;
      return false;
    case UserFileOpen::Ok:
      break;
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || st.st_size > KEEP_ASIDE_MAX) {
    error = source + ": " +
            (st.st_size > KEEP_ASIDE_MAX ? std::to_string(st.st_size) + " bytes, too large to keep a copy of"
                                         : std::string(std::strerror(errno)));
    ::close(in);
    return false;
  }
  std::string name;
  const int out = createCopy(source, name, error);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  size_t left = size_t(KEEP_ASIDE_MAX) + 1;  // a file that grows while copied stops somewhere
  char buffer[16384];
  while (ok && left > 0) {
    const ssize_t n = ::read(in, buffer, std::min(sizeof buffer, left));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = source + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    left -= size_t(n);
    if (!writeAll(out, buffer, size_t(n))) {
      error = name + ": " + std::strerror(errno);
      ok = false;
    }
  }
  ::close(in);
  if (ok && left == 0) {
    error = source + ": grew past " + std::to_string(KEEP_ASIDE_MAX) + " bytes while it was copied";
    ok = false;
  }
  if (ok && ::fsync(out) != 0) {
    error = name + ": " + std::strerror(errno);
    ok = false;
  }
  if (::close(out) != 0 && ok) {
    error = name + ": " + std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(name.c_str());
    return false;
  }
  syncFolderOf(name);
  kept = name;
  return true;
}

}  // namespace dv
