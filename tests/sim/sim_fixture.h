// Runs dorvane-sim end to end: fresh run folders with the generated assets
// linked in, and helpers to read what a run wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/replay.h"

namespace simtest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The first integer field of that name in a trace line (the frame header and
// the player come before the enemies, so "hp" is the tank's).
inline int64_t intField(const std::string& line, const std::string& key) {
  const std::string needle = "\"" + key + "\":";
  const size_t at = line.find(needle);
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return 0;
  return std::strtoll(line.c_str() + at + needle.size(), nullptr, 10);
}

inline std::string arrayField(const std::string& line, const std::string& key) {
  const std::string needle = "\"" + key + "\":[";
  const size_t at = line.find(needle);
  if (at == std::string::npos) return "";
  const size_t end = line.find(']', at);
  return line.substr(at + needle.size(), end - at - needle.size());
}

class SimRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dorvane-sim-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // A fresh run folder: the generated assets linked in when they exist, no
  // save file.
  fs::path makeRunDir(const std::string& name) {
    const fs::path dir = root_ / name;
    fs::create_directory(dir);
    const fs::path assets = DORVANE_RUN_DIR;
    for (const char* sub : {"model", "image", "sound"})
      if (fs::is_directory(assets / sub)) fs::create_directory_symlink(assets / sub, dir / sub);
    return dir;
  }

  int runSim(const fs::path& dir, const std::string& script, const fs::path& trace, int seed) {
    const std::string cmd = std::string("'") + DORVANE_SIM + "' --seed " + std::to_string(seed) + " --script '" +
                            SIM_SCRIPTS + "/" + script + "' --trace '" + trace.string() + "' --dir '" +
                            dir.string() + "'";
    return std::system(cmd.c_str());
  }

  // dorvane-sim with `args` (paths quoted by the caller); its exit status,
  // with what it printed on standard output and standard error. With a
  // time limit, a run still going after that many seconds is ended (status
  // 124), so that a hang fails the test instead of holding it.
  int sim(const std::string& args, std::string* out = nullptr, std::string* err = nullptr, int seconds = 0) {
    const fs::path outFile = root_ / "sim.out", errFile = root_ / "sim.err";
    const std::string limit = seconds > 0 ? "timeout -k 5 " + std::to_string(seconds) + " " : "";
    const std::string cmd = limit + "'" + DORVANE_SIM + "' " + args + " >'" + outFile.string() + "' 2>'" +
                            errFile.string() + "'";
    const int status = std::system(cmd.c_str());
    if (out) *out = readFile(outFile);
    if (err) *err = readFile(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_;
};

// Runs that play games, so need the generated assets (skipped without them).
class SimGameRun : public SimRun {
 protected:
  void SetUp() override {
    SimRun::SetUp();
    if (!fs::exists(fs::path(DORVANE_RUN_DIR) / "model" / "table_BIG.mqo"))
      GTEST_SKIP() << "assets not generated in " << DORVANE_RUN_DIR;
  }
  // A path quoted for sim().
  static std::string q(const fs::path& p) { return "'" + p.string() + "'"; }
};

using Bytes = std::vector<uint8_t>;

inline Bytes readBytes(const fs::path& p) {
  const std::string s = readFile(p);
  return Bytes(s.begin(), s.end());
}

inline void writeBytes(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline dv::Replay decode(const fs::path& p) {
  const Bytes b = readBytes(p);
  dv::Replay r;
  std::string error;
  EXPECT_TRUE(dv::decodeReplay(b.data(), b.size(), r, error)) << p << ": " << error;
  return r;
}

}  // namespace simtest
