// F12's files: the desktop's user-dirs.dirs and the pictures folder can be
// anything by the time a screenshot is taken. Nothing blocks, nothing odd
// is written over, and what stops a picture is said.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/fifo_watch.h"
#include "platform/sdl/screenshot.h"

namespace {

namespace fs = std::filesystem;

class ScreenshotFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dorvane-shots-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home = pattern;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_PICTURES_DIR");
    fs::create_directories(home / ".config");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::error_code ec;
    fs::remove_all(home, ec);
  }
  fs::path userDirs() const { return home / ".config" / "user-dirs.dirs"; }
  fs::path home;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ScreenshotFiles, TheDesktopsFileIsReadOnlyWhenItIsASmallFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* folder;  // under HOME
  };
  const Case cases[] = {
      {"a plain file", [](const fs::path& p) { std::ofstream(p) << "XDG_PICTURES_DIR=\"$HOME/Shots\"\n"; },
       "Shots/dorvane"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "Pictures/dorvane"},
      {"a link that loops", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, "Pictures/dorvane"},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "Pictures/dorvane"},
      // A gigabyte without a line break: read only as far as such a file goes.
      {"a huge file",
       [](const fs::path& p) {
         std::ofstream(p) << "XDG_MUSIC_DIR=\"";
         fs::resize_file(p, uintmax_t(1) << 30);
       },
       "Pictures/dorvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(userDirs());
    c.make(userDirs());
    testfiles::FifoWatch watch(userDirs().string());
    EXPECT_EQ(pf::sdl::screenshotFolder(), (home / c.folder).string());
    EXPECT_FALSE(watch.steppedIn()) << "the open waited for a writer";
  }
}

TEST_F(ScreenshotFiles, SomethingOddInThePlaceOfTheFolderIsSaid) {
  const fs::path folder = home / "Pictures" / "dorvane";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a link that loops", [&] { fs::create_symlink("dorvane", folder); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(folder.c_str(), 0644), 0); }},
      {"a file", [&] { std::ofstream(folder) << "mine"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home / "Pictures");
    fs::create_directories(folder.parent_path());
    c.make();
    const fs::file_type before = fs::symlink_status(folder).type();
    std::string path, error;
    EXPECT_FALSE(pf::sdl::screenshotPath(path, error));
    EXPECT_EQ(error.rfind(folder.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(fs::symlink_status(folder).type(), before);
  }
}

// Names already taken, by anything (a link that loops or leads nowhere
// included), are passed over; a FIFO left at the temporary name does not
// hold the write.
TEST_F(ScreenshotFiles, TakenNamesArePassedOverAndNothingHoldsTheWrite) {
  const fs::path folder = home / "Pictures" / "dorvane";
  fs::create_directories(folder);
  // The first names of this second and the next few, whichever the call sees.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> taken;
  for (std::time_t t = now; t < now + 5; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path first = folder / (std::string("dorvane-") + stamp + ".png");
    const fs::path second = folder / (std::string("dorvane-") + stamp + "-2.png");
    fs::create_symlink(first.filename(), first);   // loops
    fs::create_symlink("nowhere.png", second);      // leads nowhere
    taken.push_back(first);
    taken.push_back(second);
  }
  std::string path, error;
  ASSERT_TRUE(pf::sdl::screenshotPath(path, error)) << error;
  EXPECT_EQ(path.substr(path.size() - 6), "-3.png") << path;

  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0);
  testfiles::FifoWatch watch(temp);
  const std::vector<uint8_t> rgba(size_t(4) * 4 * 4, 0x80);
  EXPECT_TRUE(pf::sdl::writePng(rgba, 4, 4, path, error)) << error;
  EXPECT_FALSE(watch.steppedIn()) << "the write waited for a reader";
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
  for (const fs::path& p : taken) EXPECT_TRUE(fs::is_symlink(p)) << p;
}

}  // namespace
