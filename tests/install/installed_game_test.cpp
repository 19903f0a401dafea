// The installed game started from / on the test display (Xvfb under the test
// command), as a desktop would start it: it must find its data through its
// own location (the title menu, then a how-to page read from the installed
// data), keep the high scores in the user's data folder, honour
// --fullscreen, and end cleanly on SIGTERM. Keys reach it through the X
// server, as a player's would.
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "install/child_process.h"
#include "install/prefix.h"
#include "install/x_screen.h"

namespace installtest {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

bool near(const uint8_t* p, Rgb c, int tolerance) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

// Pixels of a rectangle within `tolerance` of a colour.
int countNear(const Picture& p, int x1, int y1, int x2, int y2, Rgb c, int tolerance) {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (near(&p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4], c, tolerance)) ++n;
  return n;
}

// The title menu as the game draws it: grey text on black, the five rows at
// the left (50, 50..170), the mode names of the open Sortie row at (200,
// 50..140) and the hint at (250, 400); nothing near the bottom left corner.
bool looksLikeTheTitleMenu(const Picture& p) {
  if (p.width != 640 || p.height != 480) return false;
  const Rgb grey{200, 200, 200}, black{0, 0, 0};
  return countNear(p, 0, 0, 640, 480, black, 8) > 640 * 480 * 85 / 100 &&
         countNear(p, 30, 50, 130, 190, grey, 40) > 150 && countNear(p, 200, 50, 300, 160, grey, 40) > 100 &&
         countNear(p, 250, 400, 560, 420, grey, 40) > 150 && countNear(p, 0, 430, 200, 480, grey, 40) == 0;
}

// The menu's cursor marker, drawn with its top left at (x, y).
bool markerAt(const Picture& p, int x, int y) {
  return p.width == 640 && p.height == 480 && countNear(p, x, y, x + 16, y + 18, {200, 200, 200}, 40) > 8;
}

// Mean absolute difference per channel between two pictures of one size.
double meanDifference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
  return sum / double(a.rgba.size() / 4 * 3);
}

Picture loadPicture(const std::string& path) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return p;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return p;
  p.width = rgba->w;
  p.height = rgba->h;
  p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
  for (int y = 0; y < p.height; ++y)
    std::memcpy(&p.rgba[size_t(y) * size_t(p.width) * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                size_t(p.width) * 4);
  SDL_FreeSurface(rgba);
  return p;
}

void saveScreenshot(const Picture& p, const std::string& name) {
  const fs::path dir = fs::path(DORVANE_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(savePng(p, (dir / name).string())) << name;
}

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    ASSERT_TRUE(screen.connected()) << "cannot open the display " << std::getenv("DISPLAY");
    char pattern[] = "/tmp/dorvane-installed-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    if (!home.empty()) fs::remove_all(home, ec);
  }

  // Starts the installed game from / with a home, data and settings folder
  // of its own, no data folder named and the locale `lang`, then waits for
  // its window.
  void start(const std::vector<std::string>& options, const std::string& lang = "C.UTF-8") {
    std::vector<std::string> argv = {program()};
    argv.insert(argv.end(), options.begin(), options.end());
    const Environment env = {{"HOME", home.string()},
                             {"XDG_DATA_HOME", (home / "data").string()},
                             {"XDG_CONFIG_HOME", (home / "config").string()},
                             {"DORVANE_DATA_DIR", std::nullopt},
                             {"LC_ALL", std::nullopt},
                             {"LC_MESSAGES", std::nullopt},
                             {"LANG", lang}};
    screen.forgetRequests();
    game = std::make_unique<Child>(argv, "/", env);
    ASSERT_TRUE(waitFor([&] { return (window = screen.windowOf(game->pid())) != 0; }, 30000))
        << "no window; the game said: " << game->errors();
  }

  // Taps `key` (shorter than a held arrow's repeat) until `shows` holds. The
  // game reads held keys once a frame, so on a busy machine a tap can fall
  // between two frames: it is tapped again.
  bool tapUntil(const char* key, const std::function<bool()>& shows) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      screen.tapKey(window, key, 100);
      if (waitFor(shows, 2000)) return true;
    }
    return false;
  }
  bool tapUntilScreen(const char* key, const std::function<bool(const Picture&)>& shows) {
    return tapUntil(key, [&] { return shows(screen.grab(window)); });
  }

  bool waitForMenu() {
    return waitFor([&] { return looksLikeTheTitleMenu(screen.grab(window)); }, 30000);
  }

  // Polls every 50 ms until `condition` holds, the game ends or `ms` pass.
  bool waitFor(const std::function<bool()>& condition, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (condition()) return true;
      if (!game->running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
  }

  XScreen screen;
  fs::path home;
  std::unique_ptr<Child> game;
  unsigned long window = 0;
};

TEST_F(InstalledGame, StartsFromTheRootFolderShowsTheMenuAndAHowToPageThenEndsOnSigterm) {
  ASSERT_NO_FATAL_FAILURE(start({}));
  EXPECT_EQ(screen.title(window), "Dorvane");
  // The class desktops match with the installed entry (its StartupWMClass).
  EXPECT_EQ(screen.windowClass(window), APP_ID);
  ASSERT_TRUE(waitForMenu()) << "the title menu did not show; the game said: " << game->errors();
  Picture shot = screen.grab(window);
  saveScreenshot(shot, "installed_title_menu.png");

  // Down to the controls row, Enter: the first how-to page, a picture that
  // only the installed data folder holds.
  const Picture page = loadPicture(dataFolder() + "/image/how1.jpg");
  ASSERT_EQ(page.width, 640);
  ASSERT_TRUE(tapUntilScreen("Down", [](const Picture& p) { return markerAt(p, 30, 80); }));
  EXPECT_TRUE(tapUntilScreen("Return", [&](const Picture& p) {
    shot = p;
    return p.width == 640 && p.height == 480 && meanDifference(p, page) < 6.0;
  })) << "the first how-to page did not show";
  saveScreenshot(shot, "installed_how_to_page.png");

  EXPECT_EQ(game->stop(SIGTERM, 10000), 0) << game->errors();
}

TEST_F(InstalledGame, KeepsTheHighScoresInTheUsersDataFolder) {
  const fs::path saveFile = home / "data" / "dorvane" / "savedata.dat";
  const bool inRootBefore = fs::exists("/savedata.dat");
  ASSERT_NO_FATAL_FAILURE(start({}));
  ASSERT_TRUE(waitForMenu()) << game->errors();
  // Down to Options, open its list, down to "delete the high scores",
  // Enter, Y: the game writes four zero scores. The cursor marker shows
  // each step.
  for (int y : {80, 110, 140})
    ASSERT_TRUE(tapUntilScreen("Down", [y](const Picture& p) { return markerAt(p, 30, y); })) << y;
  ASSERT_TRUE(tapUntilScreen("Return", [](const Picture& p) { return markerAt(p, 180, 140); }));
  for (int y : {170, 200})
    ASSERT_TRUE(tapUntilScreen("Down", [y](const Picture& p) { return markerAt(p, 180, y); })) << y;
  ASSERT_TRUE(tapUntilScreen("Return", [](const Picture& p) { return markerAt(p, 180, 230); }));
  const auto written = [&] {
    std::error_code ec;
    return fs::file_size(saveFile, ec) == 16 && !ec;
  };
  EXPECT_TRUE(tapUntil("y", written)) << "no save file at " << saveFile;
  std::ifstream in(saveFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(16, '\0'));
  EXPECT_EQ(fs::status(saveFile.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::exists("/savedata.dat"), inRootBefore) << "written in the working directory";
  EXPECT_EQ(game->stop(SIGTERM, 10000), 0) << game->errors();
}

// The test display has no window manager to make a window fill the screen,
// so what is checked is the request the game makes of one.
TEST_F(InstalledGame, FullscreenIsAskedOfTheWindowManagerAndWindowedIsTheDefault) {
  struct Case {
    std::vector<std::string> options;
    bool fullscreen;
  };
  const Case cases[] = {{{}, false}, {{"--fullscreen"}, true}, {{"--fullscreen", "--windowed"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    ASSERT_NO_FATAL_FAILURE(start(c.options));
    // By the time the menu's text shows, the window has made any request it
    // makes. (Without a window manager the window keeps its size, and the
    // game fits the menu to it.)
    EXPECT_TRUE(waitFor([&] {
      const Picture shot = screen.grab(window);
      return !shot.empty() && countNear(shot, 0, 0, shot.width, shot.height, {200, 200, 200}, 40) > 200;
    }, 30000)) << game->errors();
    EXPECT_EQ(screen.askedForFullscreen(window), c.fullscreen);
    EXPECT_EQ(game->stop(SIGTERM, 10000), 0) << game->errors();
  }
}

// With no settings file the game speaks the desktop's language: the same
// Japanese menu under C and ja_JP, an English one under en_US.
TEST_F(InstalledGame, SpeaksTheDesktopsLanguage) {
  std::map<std::string, Picture> menus;
  for (const char* lang : {"C.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(lang);
    ASSERT_NO_FATAL_FAILURE(start({}, lang));
    ASSERT_TRUE(waitForMenu()) << game->errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    menus[lang] = screen.grab(window);
    EXPECT_EQ(game->stop(SIGTERM, 10000), 0) << game->errors();
    EXPECT_FALSE(fs::exists(home / "config" / "dorvane" / "settings.ini")) << "the locale's choice is not written";
  }
  saveScreenshot(menus["en_US.UTF-8"], "installed_title_menu_en.png");
  EXPECT_LT(meanDifference(menus["C.UTF-8"], menus["ja_JP.UTF-8"]), 0.01);
  EXPECT_GT(meanDifference(menus["C.UTF-8"], menus["en_US.UTF-8"]), 0.5) << "the English menu";
}

// F11 twice on the title menu, as a player presses it: the window the X
// server shows is the title menu again, pixel for pixel, its text no larger.
// In between, the test display (no window manager) leaves the window at its
// size: the whole menu must still show there, not an enlarged corner of it.
TEST_F(InstalledGame, FullScreenTwiceLeavesTheTitleMenuAsItWas) {
  ASSERT_NO_FATAL_FAILURE(start({}));
  ASSERT_TRUE(waitForMenu()) << game->errors();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Picture before = screen.grab(window);
  screen.tapKey(window, "F11", 100);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const Picture full = screen.grab(window);
  screen.tapKey(window, "F11", 100);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const Picture after = screen.grab(window);
  ASSERT_FALSE(after.empty());
  saveScreenshot(before, "installed_menu_before_f11.png");
  saveScreenshot(full, "installed_menu_f11_once.png");
  saveScreenshot(after, "installed_menu_after_f11_twice.png");
  ASSERT_TRUE(looksLikeTheTitleMenu(before));
  EXPECT_TRUE(looksLikeTheTitleMenu(full)) << "full screen without a window manager";
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  if (after.width == before.width && after.height == before.height) {
    EXPECT_LT(meanDifference(before, after), 0.01) << "the title menu changed";
  }
  EXPECT_EQ(game->stop(SIGTERM, 10000), 0) << game->errors();
}

// A display that goes away (the window killed by the window system, the X
// server gone) ends the game within a second, wherever it is, with a line
// saying why and the high scores as they were.
TEST_F(InstalledGame, LosingTheDisplayEndsTheGameWithinASecond) {
  struct Case {
    const char* where;
    std::vector<const char*> keys;  // from the title menu
  };
  const Case cases[] = {{"the title menu", {}}, {"a how-to page", {"Down", "Return"}}, {"play", {"Return", "Return"}}};
  const fs::path saveFile = home / "data" / "dorvane" / "savedata.dat";
  const std::string scores = "0123456789abcdef";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    fs::create_directories(saveFile.parent_path());
    std::ofstream(saveFile, std::ios::binary) << scores;
    ASSERT_NO_FATAL_FAILURE(start({}));
    ASSERT_TRUE(waitForMenu()) << game->errors();
    for (const char* key : c.keys) {
      screen.tapKey(window, key, 100);
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // Into the loop itself, past the loading that starts a game (seconds on a
    // busy machine), which does not talk to the display.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(game->running()) << game->errors();
    screen.killClientOf(window);
    const auto lost = std::chrono::steady_clock::now();
    while (game->running() && std::chrono::steady_clock::now() - lost < std::chrono::seconds(1))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(game->running()) << "still running a second after the display went";
    EXPECT_EQ(game->stop(SIGKILL, 1000), 1);
    EXPECT_NE(game->errors().find("connection to the display was lost"), std::string::npos) << game->errors();
    std::ifstream in(saveFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), scores);
  }
}

// A hang-up (the terminal that started it closed) is a close request too.
TEST_F(InstalledGame, EndsCleanlyOnAHangUp) {
  ASSERT_NO_FATAL_FAILURE(start({}));
  ASSERT_TRUE(waitForMenu()) << game->errors();
  EXPECT_EQ(game->stop(SIGHUP, 10000), 0) << game->errors();
}

}  // namespace
}  // namespace installtest
