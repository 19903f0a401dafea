// The weapons and the items on the real backend (needs a display; the test
// command runs under Xvfb) over the generated table: shots in flight, a bomb
// going off at the rim with its gas cloud, and a row of dropped items.
// Screenshots go to <build>/screenshots/weapons_*.png for a look by eye.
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
#include "enemies/enemy_pass.h"
#include "items/item_pool.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "player/aiming.h"
#include "player/bombs.h"
#include "player/player.h"
#include "player/shots.h"

namespace {

namespace fs = std::filesystem;

using Pixels = std::vector<uint8_t>;  // 640 x 480 RGBA, top row first

constexpr float PI = 3.14159265f;

class WeaponScreens : public ::testing::Test {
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
    dv::hitSound = -1;
    dv::bombBlastSound = -1;
    dv::buildGame(game);
    tank = std::make_unique<dv::Player>();
    dv::setAccessPoints(&game, tank.get(), &world);
    dv::buildItemPool(world);
    tank->resetForGame();
    // Other windowed tests share the X server; raw pointer motion they cause
    // reaches every window in relative mode, so the aim ignores the mouse here.
    tank->mouseSensitivity = 0.0f;
    dv::resetViewLatch();
    dv::resetFireInput();
    dv::resetBombLatch();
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

  // One frame in the game loop's order (no spawns); returns the screen.
  Pixels frame() {
    pf::pumpMessages();
    dv::updateEnemies(world);
    tank->update();
    pf::clearScreen();
    pf::setLightPosition(tank->position + pf::Vec3{0, 1000, 0} - 5000.0f * tank->aimDir);
    pf::drawModel(game.stageModel);
    pf::drawModel(game.orangeBoxModel);
    dv::drawEnemies(world);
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
    EXPECT_EQ(IMG_SavePNG(s, (dir / ("weapons_" + name + ".png")).c_str()), 0);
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

TEST_F(WeaponScreens, ShotsInFlight) {
  // The start point, looking over the open table toward the origin.
  const Pixels calm = frames(20);
  key(SDL_SCANCODE_Z, true);
  const Pixels firing = frames(30);
  key(SDL_SCANCODE_Z, false);
  save(firing, "shots_third_person");
  EXPECT_EQ(std::count_if(tank->shots.begin(), tank->shots.end(), [](const dv::PlayerShot& s) { return s.active; }), 5);
  // Small bright dots in a line along the aim, between the turret and the horizon.
  EXPECT_GT(changed(calm, firing, 280, 180, 360, 320), 12);

  // The first-person view, aimed a little down: the stream runs away from the eye.
  key(SDL_SCANCODE_Q, true);
  frame();
  key(SDL_SCANCODE_Q, false);
  tank->pitch = -0.05f;
  const Pixels calmFirst = frames(40);
  key(SDL_SCANCODE_Z, true);
  const Pixels firingFirst = frames(20);
  key(SDL_SCANCODE_Z, false);
  save(firingFirst, "shots_first_person");
  EXPECT_GT(changed(calmFirst, firingFirst, 0, 0, 640, 480), 40);
}

TEST_F(WeaponScreens, BombGasCloudAtTheRim) {
  // 700 short of the rim at x = -7500, aiming at it: the bomb meets it in its
  // 14th step, and the cloud grows in the frames after.
  place({-6800, 124, 0}, PI);
  tank->bombCharge = 300;
  const Pixels calm = frames(10);
  key(SDL_SCANCODE_X, true);
  frame();
  key(SDL_SCANCODE_X, false);
  save(frames(6), "bomb_in_flight");
  int waited = 0;
  while (!tank->bombs[0].exploding && waited++ < 30) frame();
  ASSERT_TRUE(tank->bombs[0].exploding);
  const Pixels cloud = frames(6);
  save(cloud, "bomb_gas_cloud");
  EXPECT_GT(tank->bombs[0].cloudFrame, 5);
  EXPECT_GT(changed(calm, cloud, 160, 60, 480, 300), 2000);
  frames(12);
  EXPECT_FALSE(tank->bombs[0].exploding);
}

TEST_F(WeaponScreens, DroppedItems) {
  // All nine kinds in a row 700 ahead of the tank, across the view, spinning.
  place({3000, 124, 3000}, 3 * PI / 4);
  const Pixels empty = frames(10);
  const pf::Vec3 ahead = tank->position + 700.0f * tank->aimDir;
  const pf::Vec3 across{-tank->aimDir.z, 0, tank->aimDir.x};
  for (int kind = 0; kind < dv::ITEM_KIND_COUNT; ++kind) {
    const pf::Vec3 p = ahead + float(kind - 4) * 110.0f * across;
    dv::spawnItem(world, kind, p.x, 20, p.z);
  }
  const Pixels items = frames(20);
  save(items, "dropped_items");
  EXPECT_GT(changed(empty, items, 0, 120, 640, 360), 3000);
  int active = 0;
  for (const dv::Item& item : world.items) active += item.active ? 1 : 0;
  EXPECT_EQ(active, 9);
}

}  // namespace
