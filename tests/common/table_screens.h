// A fixture for looking at play on the real backend (needs a display; the
// test command runs under Xvfb): the generated table, the tank, frames run in
// the game loop's drawing order, input pushed as SDL events, and screenshots
// written to <build>/screenshots/ for a look by eye. Header-only: each test
// binary that opens windows includes it.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "gameplay/hud.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "player/aiming.h"
#include "player/player.h"

namespace screens {

namespace fs = std::filesystem;

using Pixels = std::vector<uint8_t>;  // 640 x 480 RGBA, top row first

inline void savePng(const Pixels& rgba, const std::string& fileName) {
  const fs::path dir = fs::path(DORVANE_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), 640, 480, 32, 640 * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(IMG_SavePNG(s, (dir / fileName).c_str()), 0);
  SDL_FreeSurface(s);
}

// Pixels that differ between two screens inside a rectangle.
inline int changed(const Pixels& a, const Pixels& b, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
      if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) ++n;
    }
  return n;
}

inline bool displayAndAssets(std::string& why) {
  if (!std::getenv("DISPLAY")) {
    why = "no display (the test command runs these under Xvfb)";
    return false;
  }
  if (!fs::exists(fs::path(DORVANE_RUN_DIR) / "model" / "table_BIG.mqo")) {
    why = "assets not generated";
    return false;
  }
  return true;
}

class TableScreens : public ::testing::Test {
 protected:
  // `prefix` names the screenshots: <prefix>_<name>.png.
  explicit TableScreens(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    std::string why;
    if (!displayAndAssets(why)) GTEST_SKIP() << why;
    fs::current_path(DORVANE_RUN_DIR);  // read only: models, sounds
    pf::installSdlBackend();
    backend = pf::sdlBackend();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(pf::start(), 0) << SDL_GetError();
    backend->setPacing(false);
    dv::buildGame(game);
    tank = std::make_unique<dv::Player>();
    dv::setAccessPoints(&game, tank.get(), &world);
    tank->resetForGame();
    dv::resetViewLatch();
    pf::setCursorVisible(false);
    pf::setMousePosition(320, 240);
  }
  void TearDown() override {
    if (!backend) return;
    dv::setAccessPoints(nullptr, nullptr, nullptr);
    tank.reset();
    pf::shutdown();
  }

  // What a fixture adds to the frame: the enemy pass and the draw pass.
  virtual void updateWorld() {}
  virtual void drawWorld() {}

  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = backend->windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
  void mouseBy(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = backend->windowId();
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  }

  // One frame in the game loop's order (no spawns, no HUD); returns the screen.
  Pixels frame() {
    pf::pumpMessages();
    updateWorld();
    tank->update();
    return drawn(false);
  }
  // The scene as it stands drawn again, nothing moved: with the HUD, or
  // without it to see what lies behind it.
  Pixels drawn(bool hud) { return drawnWith(hud ? dv::drawHud : nullptr); }
  // The same with `overlay` drawn over the scene in the HUD's place.
  Pixels drawnWith(void (*overlay)()) {
    pf::clearScreen();
    pf::setLightPosition(tank->position + pf::Vec3{0, 1000, 0} - 5000.0f * tank->aimDir);
    pf::drawModel(game.stageModel);
    pf::drawModel(game.orangeBoxModel);
    drawWorld();
    tank->draw();
    if (overlay) overlay();
    Pixels screen;
    EXPECT_TRUE(backend->readScreen(screen));
    pf::present();
    return screen;
  }
  Pixels frames(int n) {
    Pixels last;
    for (int i = 0; i < n; ++i) last = frame();
    return last;
  }
  void place(pf::Vec3 at, float yaw) {
    tank->position = tank->prevPosition = at;
    tank->velocity = {0, 0, 0};
    tank->verticalSpeed = 0;
    tank->yaw = yaw;
  }
  void save(const Pixels& rgba, const std::string& name) const { savePng(rgba, prefix_ + "_" + name + ".png"); }

  pf::SdlBackend* backend = nullptr;
  dv::Game game;
  dv::World world;
  std::unique_ptr<dv::Player> tank;

 private:
  std::string prefix_;
};

}  // namespace screens
