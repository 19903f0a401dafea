// The tank on the real backend (needs a display; the test command runs under
// Xvfb) over the generated table: both views, driving, a ramp, a hover and the
// chase camera backed against the rim. Screenshots go to
// <build>/screenshots/tank_*.png for a look by eye.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/access.h"
#include "app/game.h"
#include "app/world.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "player/aiming.h"
#include "player/player.h"

namespace {

namespace fs = std::filesystem;

using Pixels = std::vector<uint8_t>;  // 640 x 480 RGBA, top row first

class TankScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    if (!fs::exists(fs::path(DORVANE_RUN_DIR) / "model" / "table_BIG.mqo")) GTEST_SKIP() << "assets not generated";
    fs::current_path(DORVANE_RUN_DIR);  // read only: models, sounds
    pf::installSdlBackend();
    backend = dynamic_cast<pf::SdlBackend*>(pf::currentBackend());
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

  // One frame in the game loop's order (no enemies); returns the screen.
  Pixels frame() {
    pf::pumpMessages();
    tank->update();
    pf::clearScreen();
    pf::setLightPosition(tank->position + pf::Vec3{0, 1000, 0} - 5000.0f * tank->aimDir);
    pf::drawModel(game.stageModel);
    pf::drawModel(game.orangeBoxModel);
    tank->draw();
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

  static void save(const Pixels& rgba, const std::string& name) {
    const fs::path dir = fs::path(DORVANE_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), 640, 480, 32, 640 * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(IMG_SavePNG(s, (dir / ("tank_" + name + ".png")).c_str()), 0);
    SDL_FreeSurface(s);
  }
  // Pixels that differ between two screens inside a rectangle.
  static int changed(const Pixels& a, const Pixels& b, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) {
        const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) ++n;
      }
    return n;
  }

  pf::SdlBackend* backend = nullptr;
  dv::Game game;
  dv::World world;
  std::unique_ptr<dv::Player> tank;
};

TEST_F(TankScreens, BothViewsOnTheTable) {
  // Third person at the start: the tank sits below the middle of the screen.
  const Pixels start = frames(30);
  save(start, "start_third_person");
  tank->invulnerableTimer = 3;  // the next frame is a hidden one of the blink
  const Pixels hidden = frame();
  EXPECT_GT(changed(start, hidden, 220, 240, 420, 480), 3000);  // the tank's pixels
  EXPECT_EQ(changed(start, hidden, 0, 0, 640, 160), 0);         // nothing else moved
  frames(2);

  key(SDL_SCANCODE_W, true);
  save(frames(60), "drive_third_person");
  key(SDL_SCANCODE_Q, true);
  const Pixels first = frame();
  key(SDL_SCANCODE_Q, false);
  EXPECT_EQ(tank->viewMode, -1);
  save(first, "drive_first_person");
  key(SDL_SCANCODE_W, false);
  const Pixels stopped = frames(40);
  tank->invulnerableTimer = 3;
  EXPECT_EQ(changed(stopped, frame(), 0, 0, 640, 480), 0);  // no tank in this view to blink
  for (int i = 0; i < 10; ++i) {
    mouseBy(0, -10);  // 2 degrees up each
    frame();
  }
  save(frames(1), "first_person_looking_up");
  EXPECT_NEAR(tank->pitch, 20.0f * 0.017453292f, 1e-4f);

  key(SDL_SCANCODE_Q, true);
  frame();
  key(SDL_SCANCODE_Q, false);
  EXPECT_EQ(tank->viewMode, 1);
  place({1000, 124, -4400}, 0.0f);  // at the foot of ramp B
  frames(10);
  key(SDL_SCANCODE_W, true);
  save(frames(50), "ramp_third_person");
  save(frames(60), "crate_third_person");
  key(SDL_SCANCODE_W, false);
  EXPECT_NEAR(tank->position.y, 624.0f, 1.0f);

  place({0, 124, 2500}, 1.5707964f);  // aiming -Z, back to the open table
  frames(10);
  key(SDL_SCANCODE_SPACE, true);
  save(frames(45), "hover_third_person");
  key(SDL_SCANCODE_SPACE, false);
  frames(60);

  // The chase camera 500 behind: with the rim 300 behind the tank it is inside the rim.
  place({-7200, 124, 0}, 0.0f);
  save(frames(20), "back_to_rim_third_person");
  place({-6800, 124, 0}, 0.0f);
  save(frames(20), "near_rim_third_person");
}

}  // namespace
