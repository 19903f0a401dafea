// The save file: byte layout, read-modify-write, and the sound handling of
// missing, unreadable, short and unwritable files.
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>

#include "common/fifo_watch.h"
#include "common/file_size_limit.h"
#include "game/app_fixture.h"
#include "game/save_file.h"

namespace dvtest {
namespace {

using SaveFile = AppFixture;

const fs::path SAVE = dv::SAVE_FILE_NAME;

// Every file in the working directory but the save file itself.
std::vector<std::string> strayFiles() {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(fs::current_path()))
    if (entry.path().filename() != SAVE) out.push_back(entry.path().filename().string());
  return out;
}

TEST_F(SaveFile, ScoreIsStoredLittleEndianInItsModeSlot) {
  writeBytes(SAVE, scoreBytes(0, 0, 0, 0));
  dv::recordHighScore(1234, dv::MODE_EASY);
  const std::vector<uint8_t> expected = {0xD2, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(readBytes(SAVE), expected);
  dv::readHighScores(*game);
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{1234, 0, 0, 0}));
}

TEST_F(SaveFile, RecordTouchesOnlyTheBytesOfItsMode) {
  for (int32_t mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    const std::vector<uint8_t> before = scoreBytes(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);
    writeBytes(SAVE, before);
    dv::recordHighScore(0x7F000000, mode);
    const std::vector<uint8_t> after = readBytes(SAVE);
    ASSERT_EQ(after.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
      if (i / 4 == size_t(mode))
        EXPECT_EQ(after[i], (i % 4 == 3) ? 0x7F : 0x00) << "byte " << i;
      else
        EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
}

TEST_F(SaveFile, OnlyAStrictlyHigherSignedScoreReplacesTheBest) {
  struct Case {
    int32_t stored, offered, expected;
    bool newBest;  // what the call answers: the game keeps its replay as the best
  };
  const Case cases[] = {
      {500, 500, 500, false},  // equal: unchanged
      {500, 499, 500, false},  // lower: unchanged
      {500, 501, 501, true},   // higher: replaced
      {-7, 0, 0, true},        // signed comparison
      {0, -3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    writeBytes(SAVE, scoreBytes(1, c.stored, 3, 4));
    EXPECT_EQ(dv::recordHighScore(c.offered, dv::MODE_NORMAL), c.newBest);
    EXPECT_EQ(readBytes(SAVE), scoreBytes(1, c.expected, 3, 4));
  }
}

TEST_F(SaveFile, MissingFileCountsAsZerosAndIsCreatedByTheFirstRecord) {
  game->highScores = {5, 6, 7, 8};
  dv::readHighScores(*game);
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{5, 6, 7, 8}));  // nothing to read: kept

  dv::recordHighScore(77, dv::MODE_HARD);
  EXPECT_EQ(readBytes(SAVE), scoreBytes(0, 0, 77, 0));
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(SaveFile, UnreadableFileIsNeverOverwritten) {
  // A directory in the file's place opens but cannot be read.
  fs::create_directory(SAVE);
  game->highScores = {1, 2, 3, 4};
  EXPECT_FALSE(dv::recordHighScore(999, dv::MODE_EASY)) << "a score that was not stored is no new best";
  dv::readHighScores(*game);
  EXPECT_TRUE(fs::is_directory(SAVE));
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(SaveFile, ShortFileReadsItsMissingValuesAsZero) {
  writeBytes(SAVE, {0x01, 0x00, 0x00, 0x00, 0x02, 0x01});
  game->highScores = {9, 9, 9, 9};
  dv::readHighScores(*game);
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{1, 0x0102, 0, 0}));

  dv::recordHighScore(40, dv::MODE_VELTO);
  EXPECT_EQ(readBytes(SAVE), scoreBytes(1, 0x0102, 0, 40));
}

TEST_F(SaveFile, ResetWritesSixteenZeroBytesAndReadsThemBack) {
  writeBytes(SAVE, scoreBytes(10, 20, 30, 40));
  dv::readHighScores(*game);
  dv::resetHighScores(*game);
  EXPECT_EQ(readBytes(SAVE), std::vector<uint8_t>(16, 0));
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{0, 0, 0, 0}));
}

// The real game names a file in the user's data folder, which need not
// exist yet: the first write makes the missing folders, private to the user,
// and leaves the existing ones as they are.
TEST_F(SaveFile, ANamedFileGetsItsMissingFoldersMadePrivate) {
  struct RestoreDefault {
    ~RestoreDefault() { dv::setSaveFilePath(""); }
  } restore;
  fs::create_directory(dir / "data");
  fs::permissions(dir / "data", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  const fs::path folder = dir / "data" / "dorvane" / "scores";
  dv::setSaveFilePath((folder / "savedata.dat").string());

  game->highScores = {5, 6, 7, 8};
  dv::readHighScores(*game);
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{5, 6, 7, 8}));
  EXPECT_FALSE(fs::exists(dir / "data" / "dorvane")) << "reading made a folder";

  dv::recordHighScore(321, dv::MODE_NORMAL);
  EXPECT_EQ(readBytes(folder / "savedata.dat"), scoreBytes(0, 321, 0, 0));
  dv::readHighScores(*game);
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{0, 321, 0, 0}));
  EXPECT_FALSE(fs::exists(SAVE)) << "written to the working directory";
  for (const fs::path& made : {dir / "data" / "dorvane", folder})
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  EXPECT_EQ(fs::status(dir / "data").permissions() & fs::perms::others_read, fs::perms::others_read);
  std::vector<std::string> inFolder;
  for (const auto& entry : fs::directory_iterator(folder)) inFolder.push_back(entry.path().filename().string());
  EXPECT_EQ(inFolder, std::vector<std::string>{"savedata.dat"});
}

// Writes that fail half-way (here: a file-size limit of 8 bytes, as a full
// disk would) must leave the old record whole and no temporary behind.
TEST_F(SaveFile, FailedWriteLeavesTheOldFileWhole) {
  const std::vector<uint8_t> old = scoreBytes(10, 20, 30, 40);
  writeBytes(SAVE, old);

  {
    const FileSizeLimit limit(8);
    dv::recordHighScore(1000, dv::MODE_HARD);
    dv::resetHighScores(*game);
  }

  EXPECT_EQ(readBytes(SAVE), old);
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{10, 20, 30, 40}));
  EXPECT_TRUE(strayFiles().empty());
}

}  // namespace
}  // namespace dvtest

namespace dvtest {
namespace {

// A kill during a write can leave the temporary file behind; the next write
// reuses or removes it (and those of earlier builds, named by process id),
// so nothing piles up beside the save file.
TEST_F(SaveFile, LeftoversOfInterruptedWritesDoNotPileUp) {
  writeBytes("savedata.dat.tmp", scoreBytes(1, 1, 1, 1));
  for (const char* old : {"savedata.dat.tmp123", "savedata.dat.tmp98765"}) writeBytes(old, scoreBytes(9, 9, 9, 9));
  writeBytes("savedata.dat.tmp.keep", scoreBytes(2, 2, 2, 2));  // not one of ours

  dv::recordHighScore(50, dv::MODE_EASY);
  EXPECT_EQ(readBytes(SAVE), scoreBytes(50, 0, 0, 0));
  EXPECT_EQ(strayFiles(), std::vector<std::string>{"savedata.dat.tmp.keep"});
}

// A write that cannot be made (here a folder stands where the temporary
// file goes, which stops root too): nothing saved, and the player is told
// where and why.
TEST_F(SaveFile, AFailedWriteIsReportedOnStderr) {
  fs::create_directory("savedata.dat.tmp");
  testing::internal::CaptureStderr();
  dv::recordHighScore(50, dv::MODE_EASY);
  const std::string said = testing::internal::GetCapturedStderr();
  fs::remove("savedata.dat.tmp");
  EXPECT_FALSE(fs::exists(SAVE));
  EXPECT_NE(said.find("not saved"), std::string::npos) << said;
  EXPECT_NE(said.find("savedata.dat.tmp"), std::string::npos) << said;
  EXPECT_NE(said.find("Is a directory"), std::string::npos) << said;
}

}  // namespace
}  // namespace dvtest

namespace dvtest {
namespace {

// What is at a path, told apart well enough to see that nothing replaced it.
std::string whatIsAt(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return "nothing";
  const std::string kind = S_ISLNK(st.st_mode) ? "link to " + fs::read_symlink(p).string()
                           : S_ISREG(st.st_mode) ? "file of " + std::to_string(st.st_size) + " bytes"
                                                 : "other";
  return kind + ", inode " + std::to_string(st.st_ino) + ", changed " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

void clearFolder() {
  for (const auto& entry : fs::directory_iterator(fs::current_path())) fs::remove_all(entry.path());
}

std::string recordReporting(int32_t score, int32_t mode, bool* best = nullptr) {
  testing::internal::CaptureStderr();
  const bool b = dv::recordHighScore(score, mode);
  if (best) *best = b;
  return testing::internal::GetCapturedStderr();
}

// Anything at the save file's name but a regular file (or a link to one) is
// neither waited on nor written over, and the score that was not kept is
// reported with what is there.
TEST_F(SaveFile, AnythingButAFileAtTheNameIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a link that loops", [] { fs::create_symlink(SAVE, SAVE); }},
      {"a link to nothing", [] { fs::create_symlink("elsewhere.dat", SAVE); }},
      {"a FIFO, not a regular file", [] { ASSERT_EQ(::mkfifo(SAVE.c_str(), 0644), 0); }},
      {"a device, not a regular file", [] { fs::create_symlink("/dev/zero", SAVE); }},
      {"a folder, not a regular file", [] { fs::create_directory(SAVE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearFolder();
    c.make();
    const std::string before = whatIsAt(SAVE);
    testfiles::FifoWatch watch(SAVE.string());
    game->highScores = {1, 2, 3, 4};
    dv::readHighScores(*game);
    bool best = true;
    const std::string said = recordReporting(999, dv::MODE_EASY, &best);
    EXPECT_FALSE(watch.steppedIn()) << "an open waited for the other end";
    EXPECT_FALSE(best);
    EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(said, "dorvane: the high scores were not saved: savedata.dat: " + std::string(c.what) +
                        "; it is left as it is\n");
    EXPECT_EQ(whatIsAt(SAVE), before);
    EXPECT_TRUE(strayFiles().empty());
  }
}

// A link to a file of the player's is written through: the link stays.
TEST_F(SaveFile, ALinkToAFileIsWrittenThrough) {
  fs::create_directory("elsewhere");
  writeBytes("elsewhere/scores.dat", scoreBytes(10, 20, 30, 40));
  fs::create_symlink("elsewhere/scores.dat", SAVE);
  dv::readHighScores(*game);
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{10, 20, 30, 40}));
  EXPECT_TRUE(dv::recordHighScore(50, dv::MODE_HARD));
  EXPECT_TRUE(fs::is_symlink(SAVE));
  EXPECT_EQ(readBytes("elsewhere/scores.dat"), scoreBytes(10, 20, 50, 40));
  EXPECT_EQ(strayFiles(), std::vector<std::string>{"elsewhere"});
  EXPECT_EQ(std::distance(fs::directory_iterator("elsewhere"), fs::directory_iterator()), 1);
}

// A file longer than a record is none the game wrote: it is kept whole
// beside it before the record takes its place, and without that copy
// nothing is written.
TEST_F(SaveFile, ALongerFileIsKeptWholeBeforeTheRecordReplacesIt) {
  std::vector<uint8_t> tenMiB = scoreBytes(100, 0, 0, 0);
  tenMiB.resize(size_t(10) << 20, 0x5A);
  std::vector<uint8_t> seventeen = scoreBytes(100, 0, 0, 0);
  seventeen.push_back(7);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::function<void()> beside;
    rlim_t fileLimit;  // 0: none
    const char* kept;  // nullptr: no copy, so nothing written
  };
  const Case cases[] = {
      {"one byte more", seventeen, nullptr, 0, "savedata.dat.bad"},
      {"ten MiB", tenMiB, nullptr, 0, "savedata.dat.bad"},
      {"a folder in the copy's way", seventeen, [] { fs::create_directory("savedata.dat.bad"); }, 0,
       "savedata.dat.bad.1"},
      {"the disk fills up while copying", tenMiB, nullptr, rlim_t(1) << 20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearFolder();
    writeBytes(SAVE, c.bytes);
    if (c.beside) c.beside();
    bool best = false;
    std::string said;
    {
      const FileSizeLimit limit(c.fileLimit);
      said = recordReporting(150, dv::MODE_EASY, &best);
    }

    if (c.kept) {
      EXPECT_TRUE(best);
      EXPECT_EQ(said, "dorvane: savedata.dat held " + std::to_string(c.bytes.size()) +
                          " bytes, not a save file's 16; it was kept as " + c.kept + "\n");
      EXPECT_TRUE(readBytes(c.kept) == c.bytes);
      EXPECT_EQ(readBytes(SAVE), scoreBytes(150, 0, 0, 0));
      EXPECT_EQ(recordReporting(200, dv::MODE_EASY), "");  // a record now: nothing more to keep
    } else {
      EXPECT_FALSE(best);
      EXPECT_EQ(said.rfind("dorvane: the high scores were not saved: no copy of the ", 0), 0u) << said;
      EXPECT_NE(said.find("File too large"), std::string::npos) << said;
      EXPECT_TRUE(readBytes(SAVE) == c.bytes);
      EXPECT_TRUE(strayFiles().empty());
    }
  }
}

// Whatever sits at the temporary file's name (a leftover of a write cut
// short, or something odd) neither holds the write nor leads it elsewhere.
TEST_F(SaveFile, NothingAtTheTemporaryNameHoldsOrMisleadsTheWrite) {
  const fs::path temp = "savedata.dat.tmp";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); }},
      {"a link to a file of the player's", [&] { fs::create_symlink("mine.dat", temp); }},
      {"a link that loops", [&] { fs::create_symlink(temp, temp); }},
      {"a link to nothing", [&] { fs::create_symlink("nowhere", temp); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearFolder();
    writeBytes("mine.dat", {1, 2, 3});
    writeBytes(SAVE, scoreBytes(1, 2, 3, 4));
    c.make();
    testfiles::FifoWatch watch(temp.string());
    EXPECT_TRUE(dv::recordHighScore(50, dv::MODE_EASY));
    EXPECT_FALSE(watch.steppedIn()) << "the write waited for a reader";
    EXPECT_EQ(readBytes(SAVE), scoreBytes(50, 2, 3, 4));
    EXPECT_FALSE(fs::is_symlink(SAVE));
    EXPECT_EQ(readBytes("mine.dat"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(strayFiles(), std::vector<std::string>{"mine.dat"});
  }
}

}  // namespace
}  // namespace dvtest
