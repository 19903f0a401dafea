#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace pf::sdl {

namespace fs = std::filesystem;

namespace {

// user-dirs.dirs holds a dozen short lines.
constexpr size_t USER_DIRS_MAX = 64 * 1024;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The desktop's file, but anything may sit at its name: a FIFO is not
// waited on, a device not opened, a huge file not read whole.
std::string readSmallFile(const std::string& path, size_t limit) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buffer[4096];
    while (text.size() < limit) {
      const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, size_t(n));
    }
  }
  ::close(fd);
  return text;
}

// The XDG_PICTURES_DIR="$HOME/..." line the desktop keeps in user-dirs.dirs.
std::string fromUserDirs(const std::string& home) {
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = home + "/.config";
  std::istringstream in(readSmallFile(config + "/user-dirs.dirs", USER_DIRS_MAX));
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    const size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // "$HOME/" alone means the folder is switched off.
    if (value.empty() || value[0] != '/' || fs::path(value) == fs::path(home)) return "";
    return value;
  }
  return "";
}

}  // namespace

std::string screenshotFolder() {
  std::string pictures = env("XDG_PICTURES_DIR");
  const std::string home = env("HOME");
  if (pictures.empty() || pictures[0] != '/') {
    if (home.empty()) return "";
    pictures = fromUserDirs(home);
    if (pictures.empty()) pictures = home + "/Pictures";
  }
  return (fs::path(pictures) / "dorvane").string();
}

bool screenshotPath(std::string& path, std::string& error) {
  const std::string folder = screenshotFolder();
  if (folder.empty()) {
    error = "no pictures folder (HOME is not set)";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder + ": " + ec.message();
    return false;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int n = 1; n < 1000; ++n) {
    const std::string name =
        std::string("dorvane-") + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    const fs::path candidate = fs::path(folder) / name;
    // Anything at the name, a link that loops or leads nowhere included, is
    // taken: the picture goes to the next name.
    struct stat there {};
    if (::lstat(candidate.c_str(), &there) == 0) continue;
    if (errno != ENOENT) {
      error = candidate.string() + ": " + std::strerror(errno);
      return false;
    }
    path = candidate.string();
    return true;
  }
  error = "too many screenshots this second";
  return false;
}

bool writePng(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path, std::string& error) {
  if (rgba.size() != size_t(w) * size_t(h) * 4) {
    error = "picture size";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  // The temporary file is made afresh, never opened through whatever a
  // crash left at its name (a FIFO would hold the open for ever).
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  bool saved = false;
  if (!file) {
    error = temp + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
  } else {
    SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
    if (!out) std::fclose(file);
    saved = out && IMG_SavePNG_RW(s, out, 1) == 0;
    if (!saved) error = SDL_GetError();
  }
  SDL_FreeSurface(s);
  if (saved && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  if (saved) error = path + ": cannot rename";
  std::remove(temp.c_str());
  return false;
}

}  // namespace pf::sdl
