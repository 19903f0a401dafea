// Replays on the real backend (the test command runs it under Xvfb). A game
// played in the window, its input pushed through the SDL event queue as a
// player's would arrive, is kept as the mode's best replay and verifies
// headless with dorvane-sim; so does every game of a run with the player's
// comforts between the games (a key moved, the view toggled, a lost focus,
// F12, F11). A replay given as `dorvane --replay FILE` plays
// in the window with its label, says so while Tab runs it fast, stops on
// Escape and leaves the run at the title menu, writing nothing.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/user_settings.h"
#include "common/table_screens.h"
#include "gameplay/game_loop.h"
#include "main/replay_option.h"
#include "platform/sdl/sdl_backend.h"
#include "replay/replay_files.h"
#include "replay/replay_sessions.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int LABEL_R = 230, LABEL_G = 60, LABEL_B = 60;

// Counts what the game presents; play runs unpaced, the menus at 60 per second
// so that a pushed tap lasts the frames a player's would.
class WatchingBackend : public pf::SdlBackend {
 public:
  void present() override {
    const bool play = dv::playInProgress();
    setPacing(!play);
    if (play) {
      std::vector<uint8_t> rgba;
      if (label && readScreen(rgba)) {
        if (near(rgba, 20, 20, 86, 40) > 20) ++labelled;
        const bool isFast = near(rgba, 88, 20, 130, 40) > 5;
        if (isFast) ++fast;
        // One picture of each label, for a look by eye.
        if (playFrames == 20) normalShot = rgba;
        if (isFast && fastShot.empty()) fastShot = rgba;
      }
      ++playFrames;
    } else if (playFrames > 0) {
      ++framesAfterPlay;
    } else {
      ++framesBeforePlay;
    }
    playing = play;
    SdlBackend::present();
  }
  static int near(const std::vector<uint8_t>& p, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) {
        const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
        if (std::abs(p[i] - LABEL_R) < 40 && std::abs(p[i + 1] - LABEL_G) < 40 && std::abs(p[i + 2] - LABEL_B) < 40) ++n;
      }
    return n;
  }
  bool label = false;  // look for the replay label in every frame of play
  std::vector<uint8_t> normalShot, fastShot;
  std::atomic<int> playFrames{0}, framesBeforePlay{0}, framesAfterPlay{0}, labelled{0}, fast{0};
  std::atomic<bool> playing{false};
};

void pushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  if (auto* b = pf::sdlBackend()) e.key.windowID = b->windowId();
  SDL_PushEvent(&e);
}

void pushMotion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  if (auto* b = pf::sdlBackend()) e.motion.windowID = b->windowId();
  SDL_PushEvent(&e);
}

void pushButton(uint8_t button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  if (auto* b = pf::sdlBackend()) e.button.windowID = b->windowId();
  SDL_PushEvent(&e);
}

void tap(SDL_Scancode code) {
  pushKey(code, true);
  std::this_thread::sleep_for(140ms);  // shorter than ten frames: a held arrow repeats every ten
  pushKey(code, false);
  std::this_thread::sleep_for(400ms);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

void quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    const fs::path assets = DORVANE_RUN_DIR;
    if (!fs::exists(assets / "model" / "table_BIG.mqo")) GTEST_SKIP() << "assets not generated";
    dir_ = fs::temp_directory_path() /
           ("dorvane_replay_window_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* sub : {"model", "image", "sound"}) fs::create_directory_symlink(assets / sub, dir_ / sub);
    previous_ = fs::current_path();
    fs::current_path(dir_);
    auto owned = std::make_unique<WatchingBackend>();
    backend = owned.get();
    pf::installBackend(std::move(owned));
  }
  void TearDown() override {
    if (dir_.empty()) return;
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // dorvane-sim with `args`; its exit status and standard output.
  int sim(const std::string& args, std::string* out = nullptr) {
    const fs::path outFile = dir_ / "sim.out";
    const std::string cmd = std::string("'") + DORVANE_SIM + "' " + args + " >'" + outFile.string() + "'";
    const int status = std::system(cmd.c_str());
    if (out) *out = readFile(outFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Until the tank is destroyed (an idle one is within a minute of game
  // time): play presents nothing more once the end screen is up.
  void untilTheGameEnds(const std::atomic<bool>& done) {
    int seen = -1;
    waitFor(
        [&] {
          std::this_thread::sleep_for(490ms);
          const int now = backend->playFrames;
          const bool still = now == seen;
          seen = now;
          return still || done;
        },
        240s);
  }

  WatchingBackend* backend = nullptr;
  fs::path dir_, previous_;
};

TEST_F(ReplayWindow, GamePlayedInTheWindowIsKeptAsTheBestAndVerifiesHeadless) {
  // A stored best of -1: this game's score, whatever it is, is a new best.
  std::ofstream(dir_ / "savedata.dat", std::ios::binary)
      .write("\0\0\0\0\xff\xff\xff\xff\0\0\0\0\0\0\0\0", 16);
  pf::seedRandom(7);

  std::atomic<bool> done{false};
  std::thread player([&] {
    waitFor([&] { return backend->framesBeforePlay > 30 || done; }, 60s);
    tap(SDL_SCANCODE_RETURN);  // Sortie
    tap(SDL_SCANCODE_DOWN);    // Normal
    tap(SDL_SCANCODE_RETURN);  // start
    waitFor([&] { return backend->playFrames > 10 || done; }, 60s);
    pushKey(SDL_SCANCODE_W, true);
    pushButton(SDL_BUTTON_LEFT, true);
    for (int i = 0; i < 40; ++i) {
      pushMotion(i % 9 - 3, i % 5 - 2);
      std::this_thread::sleep_for(15ms);
    }
    pushKey(SDL_SCANCODE_SPACE, true);
    std::this_thread::sleep_for(100ms);
    pushKey(SDL_SCANCODE_SPACE, false);
    pushKey(SDL_SCANCODE_W, false);
    pushButton(SDL_BUTTON_LEFT, false);
    // The pause menu, continued with Escape: its time is no part of the game.
    std::this_thread::sleep_for(200ms);
    tap(SDL_SCANCODE_P);
    tap(SDL_SCANCODE_ESCAPE);
    pushKey(SDL_SCANCODE_Q, true);
    pushMotion(25, -6);
    std::this_thread::sleep_for(100ms);
    pushKey(SDL_SCANCODE_Q, false);
    untilTheGameEnds(done);
    std::this_thread::sleep_for(3500ms);  // the end screen ignores keys for 3 s
    tap(SDL_SCANCODE_RETURN);
    waitFor([&] { return backend->framesAfterPlay > 10 || done; }, 30s);
    quit();
  });
  const int result = dv::runApplication();
  done = true;
  player.join();
  ASSERT_EQ(result, 0);

  ASSERT_TRUE(fs::exists(dir_ / "best-normal.dvr"));
  EXPECT_EQ(readFile(dir_ / "best-normal.dvr"), readFile(dir_ / "last.dvr"));
  dv::Replay replay;
  std::string error;
  ASSERT_TRUE(dv::loadReplayFile(dir_ / "best-normal.dvr", replay, error)) << error;
  EXPECT_EQ(int(replay.frames.size()), backend->playFrames.load());
  EXPECT_EQ(replay.end, dv::ReplayEnd::PlayedOut);
  bool moved = false, drove = false, fired = false, switched = false;
  for (const dv::ReplayFrame& f : replay.frames) {
    moved = moved || f.mouseDx != 0 || f.mouseDy != 0;
    drove = drove || f.keys[pf::KEY_W];
    fired = fired || (f.buttons & pf::MOUSE_LEFT);
    switched = switched || f.keys[pf::KEY_Q];
    EXPECT_FALSE(f.keys[pf::KEY_P] || f.keys[pf::KEY_ESCAPE]) << "the pause menu's keys are no part of play";
  }
  EXPECT_TRUE(moved && drove && fired && switched) << "the pushed input reached the recording";

  std::string out;
  EXPECT_EQ(sim("--replay '" + (dir_ / "best-normal.dvr").string() + "' --dir '" + dir_.string() + "'", &out), 0);
  EXPECT_EQ(out, "replay verified: " + std::to_string(replay.frames.size()) + " frames, score " +
                     std::to_string(replay.finalScore) + "\n");
}

// Two games in one run of the real program, as case 1 of issue 26 found the
// installed game: F12 and F11 twice in the menu (no window manager), the
// first game paused by a lost focus and ended by the tank's death, then the
// view key moved from Q to E on the settings screen and the view toggled and
// put back in the Options list, and a second game that uses the new key.
// Both games verify headless, in a folder whose settings are the plain ones.
TEST_F(ReplayWindow, GamesWithComfortsBetweenThemVerifyHeadless) {
  ::setenv("XDG_PICTURES_DIR", (dir_ / "pictures").c_str(), 1);
  dv::useSettingsFile((dir_ / "settings.ini").string());
  std::vector<std::vector<uint8_t>> games;
  dv::setReplaySink([&](const std::vector<uint8_t>& bytes) { games.push_back(bytes); });
  pf::seedRandom(21);

  auto drive = [&](SDL_Scancode key) {
    pushKey(key, true);
    pushButton(SDL_BUTTON_LEFT, true);
    for (int i = 0; i < 40; ++i) {
      pushMotion(i % 7 - 2, i % 3 - 1);
      std::this_thread::sleep_for(15ms);
    }
    pushKey(key, false);
    pushButton(SDL_BUTTON_LEFT, false);
  };
  std::atomic<bool> done{false};
  int firstGameFrames = 0;
  std::thread player([&] {
    waitFor([&] { return backend->framesBeforePlay > 30 || done; }, 60s);
    tap(SDL_SCANCODE_F12);
    tap(SDL_SCANCODE_F11);
    tap(SDL_SCANCODE_F11);
    tap(SDL_SCANCODE_RETURN);  // Sortie
    tap(SDL_SCANCODE_DOWN);    // Normal
    tap(SDL_SCANCODE_RETURN);
    waitFor([&] { return backend->playFrames > 10 || done; }, 60s);
    drive(SDL_SCANCODE_W);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    if (auto* b = pf::sdlBackend()) focus.window.windowID = b->windowId();
    SDL_PushEvent(&focus);
    std::this_thread::sleep_for(300ms);
    tap(SDL_SCANCODE_ESCAPE);  // the pause menu goes on
    untilTheGameEnds(done);
    firstGameFrames = backend->playFrames;
    std::this_thread::sleep_for(3500ms);  // the end screen ignores keys for 3 s
    tap(SDL_SCANCODE_RETURN);

    tap(SDL_SCANCODE_F2);  // settings: key bindings, the view's key
    for (int i = 0; i < 4; ++i) tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 7; ++i) tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_RETURN);
    tap(SDL_SCANCODE_E);
    tap(SDL_SCANCODE_ESCAPE);
    tap(SDL_SCANCODE_ESCAPE);
    for (int i = 0; i < 3; ++i) tap(SDL_SCANCODE_DOWN);  // Options: the view there and back
    tap(SDL_SCANCODE_RETURN);
    tap(SDL_SCANCODE_RIGHT);
    tap(SDL_SCANCODE_LEFT);
    tap(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 3; ++i) tap(SDL_SCANCODE_UP);

    tap(SDL_SCANCODE_RETURN);
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_RETURN);
    waitFor([&] { return backend->playFrames > firstGameFrames + 10 || done; }, 60s);
    pushKey(SDL_SCANCODE_E, true);  // the view, by its new key
    std::this_thread::sleep_for(100ms);
    pushKey(SDL_SCANCODE_E, false);
    drive(SDL_SCANCODE_D);
    untilTheGameEnds(done);
    std::this_thread::sleep_for(3500ms);
    tap(SDL_SCANCODE_RETURN);
    waitFor([&] { return backend->framesAfterPlay > 10 || done; }, 30s);
    quit();
  });
  const int result = dv::runApplication();
  done = true;
  player.join();
  dv::setReplaySink({});
  dv::stopUsingSettings();
  ::unsetenv("XDG_PICTURES_DIR");
  ASSERT_EQ(result, 0);

  EXPECT_NE(readFile(dir_ / "settings.ini").find("view = E"), std::string::npos) << "the view key was moved";
  EXPECT_TRUE(fs::is_directory(dir_ / "pictures") && !fs::is_empty(dir_ / "pictures")) << "F12 took a picture";
  ASSERT_EQ(games.size(), 2u);
  for (size_t n = 0; n < games.size(); ++n) {
    SCOPED_TRACE("game " + std::to_string(n + 1));
    dv::Replay replay;
    std::string error;
    ASSERT_TRUE(dv::decodeReplay(games[n].data(), games[n].size(), replay, error)) << error;
    bool paused = false, viewCode = false, physicalE = false;
    for (const dv::ReplayFrame& f : replay.frames) {
      paused = paused || f.paused;
      viewCode = viewCode || f.keys[pf::KEY_Q];
      physicalE = physicalE || f.keys[0x12];
    }
    EXPECT_EQ(paused, n == 0) << "the lost focus paused the first game";
    EXPECT_EQ(viewCode, n == 1) << "E fed the view's code in the second";
    EXPECT_FALSE(physicalE) << "the file holds the game's codes, not the keys";
    const fs::path file = dir_ / ("game" + std::to_string(n + 1) + ".dvr");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(games[n].data()),
                                                std::streamsize(games[n].size()));
    std::string out;
    EXPECT_EQ(sim("--replay '" + file.string() + "' --dir '" + dir_.string() + "'", &out), 0) << out;
    EXPECT_EQ(out, "replay verified: " + std::to_string(replay.frames.size()) + " frames, score " +
                       std::to_string(replay.finalScore) + "\n");
  }
}

TEST_F(ReplayWindow, ReplayOnTheCommandLinePlaysWithItsLabelUntilEscape) {
  // A recorded game to watch: a minute of Normal with the tank driving and firing.
  const fs::path script = dir_ / "drive.txt";
  std::ofstream(script) << "wait 10\ntap Enter\nwait 5\ntap Down\nwait 5\ntap Enter\nwait 20\n"
                           "down W MouseLeft\nmove 30 0\nwait 3600\n";
  ASSERT_EQ(sim("--seed 4 --script '" + script.string() + "' --record '" + (dir_ / "drive.dvr").string() +
                "' --dir '" + dir_.string() + "'"),
            0);
  for (const char* file : {"last.dvr", "best-normal.dvr", "savedata.dat"}) fs::remove(dir_ / file);

  std::string path = (dir_ / "drive.dvr").string();
  char name[] = "dorvane", option[] = "--replay", windowed[] = "--windowed";
  char* argv[] = {name, option, path.data(), windowed, nullptr};
  int argc = 4;
  dv::Opening opening;
  ASSERT_TRUE(dv::takeReplayOption(argc, argv, opening));
  ASSERT_TRUE(bool(opening));
  EXPECT_EQ(argc, 2) << "the other options stay for the rest of the command line";
  EXPECT_EQ(std::string(argv[1]), "--windowed");

  backend->label = true;
  std::atomic<bool> done{false};
  std::thread viewer([&] {
    waitFor([&] { return backend->playFrames > 30 || done; }, 60s);
    pushKey(SDL_SCANCODE_W, true);  // ignored: the replay drives
    pushMotion(-200, 0);
    pushKey(SDL_SCANCODE_TAB, true);
    waitFor([&] { return backend->fast > 40 || done; }, 60s);
    pushKey(SDL_SCANCODE_TAB, false);
    pushKey(SDL_SCANCODE_W, false);
    std::this_thread::sleep_for(300ms);
    pushKey(SDL_SCANCODE_ESCAPE, true);
    waitFor([&] { return !backend->playing || done; }, 30s);
    std::this_thread::sleep_for(300ms);
    pushKey(SDL_SCANCODE_ESCAPE, false);  // the menu waits for it
    waitFor([&] { return backend->framesAfterPlay > 30 || done; }, 30s);
    quit();
  });
  const int result = dv::runApplication(true, opening);
  done = true;
  viewer.join();
  ASSERT_EQ(result, 0);

  dv::Replay replay;
  std::string error;
  ASSERT_TRUE(dv::loadReplayFile(dir_ / "drive.dvr", replay, error)) << error;
  const int frames = backend->playFrames;
  EXPECT_GT(frames, 40);
  EXPECT_LT(frames, int(replay.frames.size())) << "Escape stopped it";
  EXPECT_EQ(backend->labelled.load(), frames) << "every frame of the replay wears its label";
  EXPECT_GT(backend->fast.load(), 40);
  EXPECT_LT(backend->fast.load(), frames);
  EXPECT_GT(backend->framesAfterPlay.load(), 30) << "back at the title menu";
  if (!backend->normalShot.empty()) screens::savePng(backend->normalShot, "replay_label.png");
  if (!backend->fastShot.empty()) screens::savePng(backend->fastShot, "replay_fast.png");
  for (const char* file : {"last.dvr", "best-normal.dvr", "savedata.dat"})
    EXPECT_FALSE(fs::exists(dir_ / file)) << file << ": watching writes nothing";
}

TEST(ReplayOption, RefusesAMissingFileOrAFileThatIsNoReplay) {
  const fs::path bad = fs::temp_directory_path() / "dorvane_not_a_replay.dvr";
  std::ofstream(bad) << "hello";
  std::string path = bad.string(), missing = "/nonexistent/x.dvr";
  char name[] = "dorvane", option[] = "--replay";
  for (std::string* p : {&path, &missing}) {
    char* argv[] = {name, option, p->data(), nullptr};
    int argc = 3;
    dv::Opening opening;
    EXPECT_FALSE(dv::takeReplayOption(argc, argv, opening)) << *p;
    EXPECT_FALSE(bool(opening));
  }
  char* alone[] = {name, option, nullptr};
  int argc = 2;
  dv::Opening opening;
  EXPECT_FALSE(dv::takeReplayOption(argc, alone, opening));
  char* none[] = {name, nullptr};
  argc = 1;
  EXPECT_TRUE(dv::takeReplayOption(argc, none, opening));
  EXPECT_FALSE(bool(opening)) << "no option: the title menu as usual";
  fs::remove(bad);
}

}  // namespace
