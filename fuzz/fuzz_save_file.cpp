// libFuzzer target: the save file as the game meets it on disk — any bytes,
// any length — read, then updated with a new best and read back; a file
// longer than a record must have been kept whole beside it.
//
// The file lives in a private folder on tmpfs (/dev/shm) when there is one:
// the update is a whole-file replacement with fsync and rename, which on a
// real disk would cost milliseconds per input and wear the disk for nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/save_file.h"

namespace {

// Never destroyed, so the exit handler that removes the folder can still
// name it.
const std::string& folder() {
  static const std::string* made = [] {
    struct stat st{};
    const std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    const auto* path = new std::string(base + "/dorvane_fuzz_save_" + std::to_string(::getpid()));
    ::mkdir(path->c_str(), 0700);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder(), ignored);
    });
    return path;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = folder() + "/savedata.dat";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  dv::setSaveFilePath(path);
  dv::ScoreRecord before{};
  if (dv::readScoreRecord(before) != dv::SaveRead::Ok) return 0;
  const int32_t mode = size > 0 ? data[0] % 4 : 0;
  if (before[size_t(mode)] == INT32_MAX) return 0;
  dv::recordHighScore(before[size_t(mode)] + 1, mode);
  dv::ScoreRecord after{};
  if (dv::readScoreRecord(after) != dv::SaveRead::Ok || after[size_t(mode)] != before[size_t(mode)] + 1)
    __builtin_trap();
  // A file longer than a record was kept whole beside it first.
  if (size > 16) {
    const std::string kept = path + ".bad";
    std::FILE* k = std::fopen(kept.c_str(), "rb");
    if (!k) __builtin_trap();
    std::string copy(size + 1, '\0');
    copy.resize(std::fread(copy.data(), 1, copy.size(), k));
    std::fclose(k);
    if (copy.size() != size || std::memcmp(copy.data(), data, size) != 0) __builtin_trap();
    ::unlink(kept.c_str());
  }
  return 0;
}
