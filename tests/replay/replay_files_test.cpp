// The replay files: last.dvr and best-*.dvr in the player's folder, and any
// file named on the command line. Odd things at their names are neither
// waited on nor written over.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/fifo_watch.h"
#include "platform/core/base/random.h"
#include "replay/replay.h"
#include "replay/replay_files.h"

namespace {

namespace fs = std::filesystem;

class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dorvane-replays-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

std::vector<uint8_t> aReplay() {
  dv::Replay r;
  r.buildId = "dorvane-test";
  r.start.random = pf::Random(1).state();  // a source a game can start from
  r.frames.resize(3);
  r.checkpoints.assign(r.frames.size(), 0);
  r.finalScore = 12;
  return dv::encodeReplay(r);
}

std::vector<uint8_t> bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What is at a path, told apart well enough to see that nothing replaced it.
std::string whatIsAt(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return "nothing";
  return std::to_string(st.st_mode) + ", inode " + std::to_string(st.st_ino) + ", changed " +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

struct Odd {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* read = nullptr;  // what reading it says, when not "cannot open: <what>"
};

const Odd ODD_THINGS[] = {
    {"a link that loops", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
    {"a link to nothing", [](const fs::path& p) { fs::create_symlink("nowhere.dvr", p); }},
    // A pipe may bring a replay (below); with nothing writing to it, it is empty.
    {"a FIFO, not a regular file", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
     "empty: no replay in it"},
    {"a device, not a regular file", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"a folder, not a regular file", [](const fs::path& p) { fs::create_directory(p); }},
};

TEST_F(ReplayFiles, OddThingsAreRefusedWithoutWaiting) {
  int n = 0;
  for (const Odd& c : ODD_THINGS) {
    SCOPED_TRACE(c.what);
    const fs::path p = dir / ("odd-" + std::to_string(++n) + ".dvr");
    c.make(p);
    testfiles::FifoWatch watch(p.string());
    dv::Replay replay;
    std::string error;
    EXPECT_FALSE(dv::loadReplayFile(p, replay, error));
    EXPECT_FALSE(watch.steppedIn()) << "the open waited for a writer";
    EXPECT_EQ(error, c.read ? c.read : std::string("cannot open: ") + c.what);
  }
}

// A pipe is how a replay comes from another program (`--replay <(...)`):
// it is read to its end.
TEST_F(ReplayFiles, APipeIsReadToItsEnd) {
  const fs::path fifo = dir / "piped.dvr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::vector<uint8_t> bytes = aReplay();
  const int holder = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ::close(writer);
  dv::Replay replay;
  std::string error;
  EXPECT_TRUE(dv::loadReplayFile(fifo, replay, error)) << error;
  EXPECT_EQ(replay.finalScore, 12);
  ::close(holder);
}

TEST_F(ReplayFiles, AHugeFileIsRefusedByItsSize) {
  const fs::path big = dir / "big.dvr";
  std::ofstream(big) << "x";
  fs::resize_file(big, uintmax_t(1) << 30);  // sparse: a GiB that costs nothing
  dv::Replay replay;
  std::string error;
  EXPECT_FALSE(dv::loadReplayFile(big, replay, error));
  EXPECT_NE(error.find("too large for a replay"), std::string::npos) << error;
}

// The game's own replays are written over a regular file, or through a link
// to one; anything else at the name stays as it was and the reason is given.
TEST_F(ReplayFiles, WritesGoOnlyOverFilesOrThroughLinksToThem) {
  const std::vector<uint8_t> bytes = aReplay();
  for (const Odd& c : ODD_THINGS) {
    SCOPED_TRACE(c.what);
    const fs::path p = dir / "odd" / dv::LAST_REPLAY_NAME;
    fs::remove_all(p.parent_path());
    fs::create_directories(p.parent_path());
    c.make(p);
    const std::string before = whatIsAt(p);
    testfiles::FifoWatch watch(p.string());
    std::string why;
    EXPECT_FALSE(dv::writeReplayFile(p, bytes, &why));
    EXPECT_FALSE(watch.steppedIn());
    EXPECT_EQ(why, p.string() + ": " + c.what);
    EXPECT_EQ(whatIsAt(p), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(p.parent_path()), fs::directory_iterator()), 1);
  }

  const fs::path kept = dir / "kept" / "mine.dvr";
  fs::create_directories(kept.parent_path());
  std::ofstream(kept) << "old";
  const fs::path link = dir / "best-hard.dvr";
  fs::create_symlink(kept, link);
  EXPECT_TRUE(dv::writeReplayFile(link, bytes));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(bytesOf(kept), bytes);
}

}  // namespace
