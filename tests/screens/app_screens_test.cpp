// The whole application on the real backend (the test command runs it under
// Xvfb): the title menu with the Sortie list open, then a Normal game with
// its HUD. Input arrives as SDL events pushed on a timeline of real time, as
// a player's would. Screenshots go to <build>/screenshots/ for a look by eye.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "app/application.h"
#include "common/table_screens.h"
#include "gameplay/game_loop.h"
#include "platform/sdl/sdl_backend.h"

namespace {

namespace fs = std::filesystem;
using screens::Pixels;
using screens::savePng;

// Keeps the last picture of the title menu shown before the first game, and
// the last picture of play.
class RecordingBackend : public pf::SdlBackend {
 public:
  void present() override {
    std::vector<uint8_t> rgba;
    const bool playing = dv::playInProgress();
    if (readScreen(rgba)) {
      if (playing) {
        play = std::move(rgba);
        ++playFrames;
      } else if (playFrames == 0) {
        menu = std::move(rgba);
      }
    }
    SdlBackend::present();
  }
  Pixels menu, play;
  std::atomic<int> playFrames{0};
};

struct Rgb {
  int r, g, b;
};
Rgb at(const Pixels& p, int x, int y) {
  const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
  return {p[i], p[i + 1], p[i + 2]};
}

// Pixels of a rectangle close to a colour (text is anti-aliased).
int countNear(const Pixels& p, int x1, int y1, int x2, int y2, Rgb c, int tolerance = 30) {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      Rgb q = at(p, x, y);
      if (std::abs(q.r - c.r) <= tolerance && std::abs(q.g - c.g) <= tolerance && std::abs(q.b - c.b) <= tolerance) ++n;
    }
  return n;
}

void pushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  if (auto* b = pf::sdlBackend()) e.key.windowID = b->windowId();
  SDL_PushEvent(&e);
}

void tap(SDL_Scancode code) {
  // Shorter than ten frames: a held arrow repeats every ten.
  pushKey(code, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(140));
  pushKey(code, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

TEST(AppScreens, TitleMenuWithTheSortieListOpenThenTheHudInPlay) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
  const fs::path assets = DORVANE_RUN_DIR;
  if (!fs::exists(assets / "model" / "table_BIG.mqo")) GTEST_SKIP() << "assets not generated";
  // A run folder of its own, so no save file lands beside the generated assets.
  const fs::path dir = fs::temp_directory_path() / "dorvane_app_screens";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* sub : {"model", "image", "sound"}) fs::create_directory_symlink(assets / sub, dir / sub);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);

  auto owned = std::make_unique<RecordingBackend>();
  RecordingBackend* backend = owned.get();
  pf::installBackend(std::move(owned));

  std::atomic<bool> done{false};
  std::thread player([&] {
    auto waitFor = [&](auto condition, int ms) {
      for (int i = 0; i < ms / 10 && !done && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    waitFor([&] { return !backend->menu.empty(); }, 60000);  // the menu is up
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tap(SDL_SCANCODE_RETURN);  // opens the Sortie list
    tap(SDL_SCANCODE_DOWN);    // Normal
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tap(SDL_SCANCODE_RETURN);  // starts the game
    waitFor([&] { return backend->playFrames > 120; }, 120000);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int result = dv::runApplication();
  done = true;
  player.join();
  fs::current_path(previous);
  ASSERT_EQ(result, 0);

  ASSERT_FALSE(backend->menu.empty());
  savePng(backend->menu, "app_menu_sortie.png");
  // The highlighted mode "普通" at (200, 80) and the start hint at (220, 270).
  EXPECT_GT(countNear(backend->menu, 200, 80, 240, 98, {250, 222, 222}), 20);
  EXPECT_GT(countNear(backend->menu, 220, 270, 400, 288, {200, 200, 200}), 40);

  ASSERT_GT(backend->playFrames.load(), 0);
  savePng(backend->play, "app_hud_play.png");
  // The crosshair, the full hit-point bar and the time text.
  const Rgb cross = at(backend->play, 316, 240);
  EXPECT_NEAR(cross.r, 55, 2);
  EXPECT_NEAR(cross.g, 55, 2);
  EXPECT_GT(countNear(backend->play, 500, 450, 600, 470, {255, 100, 100}, 3), 1500);
  EXPECT_GT(countNear(backend->play, 280, 20, 380, 38, {90, 90, 90}), 20);
}

}  // namespace
