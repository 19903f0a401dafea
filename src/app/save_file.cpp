/*
 * Keeps the four high scores, one per mode 0..3, as a 16-byte record of little-endian 32-bit
 * values. Reads take at most 16 bytes: a short file leaves zeros and a longer one is read only up
 * to the record. Writes go to a temporary file named with the process id, which is synced and then
 * renamed over the save file, after which the folder is synced. recordHighScore reads the record,
 * raises one mode's value and writes the whole record back.
 */
#include "app/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "app/game.h"

namespace dv {

namespace {

constexpr size_t RECORD_BYTES = 16;

int32_t fromLittleEndian(const uint8_t* b) {
  // The bytes are assembled unsigned and then cast, so FF FF FF FF reads as -1.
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
    // A return of 0 is end of file, so a short file gives a smaller count rather than an error.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += size_t(n);
  }
  return ssize_t(done);
}

bool writeAll(int fd, const uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, buffer + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace

SaveRead readScoreRecord(ScoreRecord& out) {
  const int fd = ::open(SAVE_FILE_NAME, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? SaveRead::Missing : SaveRead::Unreadable;
  uint8_t bytes[RECORD_BYTES] = {};
  const ssize_t n = readAll(fd, bytes, RECORD_BYTES);
  ::close(fd);
  if (n < 0) return SaveRead::Unreadable;
  // Bytes past a short file's end stay 0, so its missing values read as 0.
  for (size_t i = 0; i < out.size(); ++i) out[i] = fromLittleEndian(bytes + 4 * i);
  return SaveRead::Ok;
}

bool writeScoreRecord(const ScoreRecord& record) {
  uint8_t bytes[RECORD_BYTES];
  for (size_t i = 0; i < record.size(); ++i) toLittleEndian(record[i], bytes + 4 * i);

  const std::string temp = std::string(SAVE_FILE_NAME) + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes, RECORD_BYTES);
  // The data is synced before the rename, so the name never points at a file whose bytes were not
  // yet written.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  // Rename replaces the old file in one step: a reader sees either the whole old record or the
  // whole new one.
  if (ok) ok = std::rename(temp.c_str(), SAVE_FILE_NAME) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void readHighScores(Game& game) {
  ScoreRecord record{};
  // On Missing or Unreadable the scores already in game are kept.
  if (readScoreRecord(record) == SaveRead::Ok) game.highScores = record;
}

void resetHighScores(Game& game) {
  writeScoreRecord(ScoreRecord{0, 0, 0, 0});
  readHighScores(game);
}

bool recordHighScore(int32_t score, int32_t mode) {
  // Returns true only when the score beat the stored one and the write succeeded.
  if (mode < 0 || mode > 3) return false;
  ScoreRecord record{0, 0, 0, 0};
  // Missing counts as all zeros, so the first finished game creates the file.
  if (readScoreRecord(record) == SaveRead::Unreadable) return false;
  const bool best = record[size_t(mode)] < score;
  if (best) record[size_t(mode)] = score;
  // An equal or lower score rewrites the same record: harmless, and it
  // creates the file on the first finished game.
  return writeScoreRecord(record) && best;
}

}  // namespace dv
