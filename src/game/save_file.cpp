#include "game/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/atomic_file.h"
#include "game/game.h"
#include "game/user_file.h"

namespace dv {

namespace {

constexpr size_t RECORD_BYTES = 16;

std::string& savePath() {
  static std::string path = SAVE_FILE_NAME;
  return path;
}

std::string parentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p with mode 0700, as the data folders of a user's own programs are.
bool makeFolders(const std::string& folder) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

int32_t fromLittleEndian(const uint8_t* b) {
  const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return int32_t(u);
}

void toLittleEndian(int32_t v, uint8_t* b) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(u >> (8 * i));
}

// Reads up to `size` bytes; returns the count read, or -1 on an error.
ssize_t readAll(int fd, uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, buffer + done, size - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += size_t(n);
  }
  return ssize_t(done);
}


}  // namespace

const std::string& saveFilePath() { return savePath(); }

void setSaveFilePath(std::string path) { savePath() = path.empty() ? SAVE_FILE_NAME : std::move(path); }

SaveRead readScoreRecord(ScoreRecord& out, std::string* why) {
  int fd = -1;
  std::string error;
  switch (openUserFile(savePath(), fd, error)) {
    case UserFileOpen::Missing: return SaveRead::Missing;
    case UserFileOpen::Refused:
      if (why) *why = savePath() + ": " + error;
      return SaveRead::Unreadable;
    case UserFileOpen::Ok: break;
  }
  uint8_t bytes[RECORD_BYTES] = {};
  const ssize_t n = readAll(fd, bytes, RECORD_BYTES);
  const int readError = errno;
  ::close(fd);
  if (n < 0) {
    if (why) *why = savePath() + ": " + std::strerror(readError);
    return SaveRead::Unreadable;
  }
  // Bytes past a short file's end stay 0, so its missing values read as 0.
  for (size_t i = 0; i < out.size(); ++i) out[i] = fromLittleEndian(bytes + 4 * i);
  return SaveRead::Ok;
}

namespace {

// Earlier builds named the temporary file after the process id; those
// leftovers are removed by the next write.
void removeOldTemporaries(const std::string& path) {
  const std::string folder = parentFolder(path);
  const std::string prefix = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1) + ".tmp";
  std::error_code ignored, ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
      std::filesystem::remove(it->path(), ignored);
  }
}

bool failed(const std::string& why) {
  std::fprintf(stderr, "dorvane: the high scores were not saved: %s\n", why.c_str());
  return false;
}

}  // namespace

bool writeScoreRecord(const ScoreRecord& record) {
  uint8_t bytes[RECORD_BYTES];
  for (size_t i = 0; i < record.size(); ++i) toLittleEndian(record[i], bytes + 4 * i);

  const std::string& path = savePath();
  const std::string folder = parentFolder(path);
  if (!makeFolders(folder)) return failed("cannot make the folder " + folder + ": " + std::strerror(errno));
  removeOldTemporaries(path);
  std::string error;
  // A file longer than a record is none the game wrote: it is kept whole
  // before the record takes its place.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > off_t(RECORD_BYTES)) {
    std::string kept;
    if (!keepAside(path, kept, error)) return failed("no copy of the " + std::to_string(st.st_size) +
                                                     "-byte " + path + " could be kept: " + error);
    if (!kept.empty())
      std::fprintf(stderr, "dorvane: %s held %lld bytes, not a save file's 16; it was kept as %s\n", path.c_str(),
                   static_cast<long long>(st.st_size), kept.c_str());
  }
  if (!replaceFileWhole(path, bytes, RECORD_BYTES, error)) return failed(error);
  return true;
}

void readHighScores(Game& game) {
  ScoreRecord record{};
  if (readScoreRecord(record) == SaveRead::Ok) game.highScores = record;
}

void resetHighScores(Game& game) {
  writeScoreRecord(ScoreRecord{0, 0, 0, 0});
  readHighScores(game);
}

bool recordHighScore(int32_t score, int32_t mode) {
  if (mode < 0 || mode > 3) return false;
  ScoreRecord record{0, 0, 0, 0};
  std::string why;
  if (readScoreRecord(record, &why) == SaveRead::Unreadable) return failed(why + "; it is left as it is");
  const bool best = record[size_t(mode)] < score;
  if (best) record[size_t(mode)] = score;
  // An equal or lower score rewrites the same record: harmless, and it
  // creates the file on the first finished game.
  return writeScoreRecord(record) && best;
}

}  // namespace dv
