// Where the real game looks for its data and its save file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "main/install_paths.h"

namespace {

namespace fs = std::filesystem;

// findSaveFile takes the XDG folder only when it is set, non-empty and absolute, and otherwise
// falls back to the home folder's .local/share. When neither gives a usable path, the result is
// empty. For example, "relative/data" with "/home/u" gives
// "/home/u/.local/share/dorvane/savedata.dat".
TEST(SaveFileLocation, FollowsTheXdgDataFolderThenTheHomeFolder) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/dorvane/savedata.dat"},
      {"/x/data", nullptr, "/x/data/dorvane/savedata.dat"},
      {nullptr, "/home/u", "/home/u/.local/share/dorvane/savedata.dat"},
      {"", "/home/u", "/home/u/.local/share/dorvane/savedata.dat"},          // set but empty
      {"relative/data", "/home/u", "/home/u/.local/share/dorvane/savedata.dat"},  // not absolute: ignored
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    // Failures are labelled with both inputs, and a null pointer prints as "(unset)", so a null
    // case can be told apart from an empty-string case.
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(dv::findSaveFile(c.xdgDataHome, c.home), c.expected);
  }
}

// Each test gets a fresh private root holding bin/, so program() names root/bin/dorvane and the
// installed data sits in root/share/dorvane beside it.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; on failure it
    // returns null and the ASSERT ends SetUp.
    char pattern[] = "/tmp/dorvane-launch-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "bin");
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing in TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // An installed data folder beside bin/, holding the title picture or not.
  void installData(bool withTitle) {
    fs::create_directories(root / "share" / "dorvane" / "image");
    // Only the file's presence matters here; holdsGameData never needs a valid PNG in these tests.
    if (withTitle) std::ofstream(root / "share" / "dorvane" / "image" / "title.png") << "png";
  }
  std::string program() const { return (root / "bin" / "dorvane").string(); }

  fs::path root;
};

TEST_F(DataFolder, TheVariableWinsThenTheInstalledDataThenTheWorkingDirectory) {
  installData(true);
  const std::string installed = (root / "share" / "dorvane").string();
  // Named by the variable: taken as given, so a wrong name is reported, not skipped.
  EXPECT_EQ(dv::findDataFolder("/elsewhere", program()), "/elsewhere");
  // An empty variable counts as unset, so the installed folder beside bin/ is chosen.
  EXPECT_EQ(dv::findDataFolder("", program()), installed);
  EXPECT_EQ(dv::findDataFolder(nullptr, program()), installed);
  // An empty result stands for the working directory, the last fallback; holdsGameData("") checks
  // that folder.
  EXPECT_EQ(dv::findDataFolder(nullptr, ""), "");
  EXPECT_TRUE(dv::holdsGameData(installed));
}

TEST_F(DataFolder, AnInstalledFolderWithoutTheDataIsPassedOver) {
  installData(false);
  EXPECT_FALSE(dv::holdsGameData((root / "share" / "dorvane").string()));
  // The installed folder has no title picture, so the search falls through to the working
  // directory.
  EXPECT_EQ(dv::findDataFolder(nullptr, program()), "");
}

TEST_F(DataFolder, TheWorkingDirectoryHoldsTheDataWhenTheTitlePictureIsThere) {
  // The current directory is process-wide, so it is restored at the end; the checks are EXPECTs,
  // so the restore runs even after a failure.
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  EXPECT_FALSE(dv::holdsGameData(""));
  fs::create_directories(root / "image");
  std::ofstream(root / "image" / "title.png") << "png";
  EXPECT_TRUE(dv::holdsGameData(""));
  fs::current_path(previous);
}

TEST(ExecutablePath, IsThisTestProgram) {
  // Only the file name is compared, because the binary's folder depends on the build tree.
  EXPECT_EQ(fs::path(dv::executablePath()).filename(), "launch_tests");
}

}  // namespace
