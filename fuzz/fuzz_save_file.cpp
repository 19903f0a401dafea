// libFuzzer target: the save file as the game meets it on disk — any bytes,
// any length — read, then updated with a new best and read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <string>

#include "app/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/dorvane_fuzz_save_" + std::to_string(::getpid()) + ".dat";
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
  return 0;
}
