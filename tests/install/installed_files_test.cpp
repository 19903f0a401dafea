// What the install puts under the prefix, and what the desktop's own tools
// say of it.
#include <gtest/gtest.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "install/child_process.h"
#include "install/prefix.h"

namespace installtest {
namespace {

namespace fs = std::filesystem;

// The whole file as bytes, or an empty string when it cannot be opened.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file under `root`, relative to it.
std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> out;
  // With an error_code, a missing root gives an empty set instead of throwing.
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(root, ec))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
  return out;
}

std::string failureReport(const Output& o) { return "exit " + std::to_string(o.exitCode) + "\n" + o.out + o.err; }

TEST(InstalledFiles, TheDataIsExactlyTheGeneratedSet) {
  const fs::path data = dataFolder();
  std::set<std::string> expected;
  // The expected set is every generated model, image and sound file under the run folder. Extra or
  // missing installed files fail the set comparison, and each file must also match byte for byte.
  for (const char* sub : {"model", "image", "sound"})
    for (const std::string& f : filesUnder(fs::path(DORVANE_RUN_DIR) / sub))
      expected.insert(std::string(sub) + "/" + f);
  ASSERT_FALSE(expected.empty()) << "no generated assets in " << DORVANE_RUN_DIR;
  EXPECT_EQ(filesUnder(data), expected);
  for (const std::string& f : expected)
    EXPECT_TRUE(slurp(data / f) == slurp(fs::path(DORVANE_RUN_DIR) / f)) << f << " differs";
}

TEST(InstalledFiles, ProgramManPageLicenceAndDesktopFilesAreInPlace) {
  const fs::path binary = program();
  ASSERT_TRUE(fs::is_regular_file(binary));
  // The program must be executable by users other than its owner and group.
  EXPECT_NE(fs::status(binary).permissions() & fs::perms::others_exec, fs::perms::none);
  const std::string files[] = {"share/man/man6/dorvane.6", "share/doc/dorvane/LICENSE",
                               "share/applications/" + APP_ID + ".desktop",
                               "share/metainfo/" + APP_ID + ".metainfo.xml"};
  for (const std::string& f : files)
    EXPECT_TRUE(fs::is_regular_file(installed(f))) << f;
}

TEST(InstalledFiles, IconsAreSquarePngsOfTheirSizeWithTransparentCorners) {
  for (int size : {48, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    const std::string path = installed("share/icons/hicolor/" + dir + "/apps/" + APP_ID + ".png");
    const std::string bytes = slurp(path);
    ASSERT_GT(bytes.size(), 8u);
    // Bytes 1 to 3 of the PNG signature spell "PNG", after a first byte outside ASCII.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // In RGBA32, alpha is the fourth byte of each pixel in memory, which the lambda below indexes,
    // using pitch for the row length.
    SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, size);
    EXPECT_EQ(icon->h, size);
    auto alpha = [icon](int x, int y) { return static_cast<uint8_t*>(icon->pixels)[y * icon->pitch + x * 4 + 3]; };
    // Transparent corners and an opaque centre.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(size - 1, size - 1), 0);
    EXPECT_EQ(alpha(size / 2, size / 2), 255);
    SDL_FreeSurface(icon);
  }
}

TEST(InstalledFiles, DesktopEntryPassesDesktopFileValidate) {
  const std::string entry = installed("share/applications/" + APP_ID + ".desktop");
  const Output o = run({"/usr/bin/desktop-file-validate", entry});
  EXPECT_EQ(o.exitCode, 0) << "desktop-file-validate (desktop-file-utils, see scripts/setup): " << failureReport(o);
  // desktop-file-validate passes hints with exit 0; there should be none either.
  EXPECT_EQ(o.out + o.err, "");
  const std::string text = slurp(entry);
  // The newlines around each key make it match a whole line, so a longer value would not pass.
  EXPECT_NE(text.find("\nIcon=" + APP_ID + "\n"), std::string::npos);
  EXPECT_NE(text.find("\nExec=dorvane\n"), std::string::npos);
  // The game's window carries this class (the installed game test checks it).
  EXPECT_NE(text.find("\nStartupWMClass=" + APP_ID + "\n"), std::string::npos);
}

TEST(InstalledFiles, MetainfoPassesAppstreamValidateAndNamesThisRelease) {
  const std::string metainfo = installed("share/metainfo/" + APP_ID + ".metainfo.xml");
  const Output o = run({"/usr/bin/appstreamcli", "validate", "--no-net", "--explain", metainfo});
  EXPECT_EQ(o.exitCode, 0) << "appstreamcli (appstream, see scripts/setup): " << failureReport(o);
  const std::string text = slurp(metainfo);
  EXPECT_NE(text.find("<id>" + APP_ID + "</id>"), std::string::npos);
  EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + APP_ID + ".desktop</launchable>"), std::string::npos);
  // The newest release (listed first) is the version the program reports.
  std::smatch release;
  // regex_search takes the first release element, which is the newest.
  ASSERT_TRUE(std::regex_search(text, release, std::regex("<release version=\"([^\"]+)\"")));
  EXPECT_EQ(release[1].str(), DORVANE_VERSION);
  // The screenshot is a file of this repository, published from its main branch.
  std::smatch screenshot;
  // The capture is the path after /main/ in the image URL, and it must name a file in the source
  // tree.
  ASSERT_TRUE(std::regex_search(text, screenshot, std::regex("<image[^>]*>https://[^<]*/main/([^<]+)</image>")));
  EXPECT_TRUE(fs::is_regular_file(fs::path(DORVANE_SOURCE_DIR) / screenshot[1].str())) << screenshot[1].str();
}

}  // namespace
}  // namespace installtest
