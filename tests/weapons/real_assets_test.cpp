// The weapons against the generated enemy models: a level shot of the
// third-person view flies 94 above the table (the tank rests with its centre
// 124 up; the muzzle is 30 lower), so every model-tested enemy standing on the
// table must reach that line to be shot at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "enemies/enemy_factory.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/shots.h"
#include "weapons/weapon_prototypes.h"

namespace {

namespace fs = std::filesystem;

class RealEnemyModels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DORVANE_RUN_DIR) / "model" / "g_00.mqo")) GTEST_SKIP() << "assets not generated";
    fs::current_path(DORVANE_RUN_DIR);  // read only
    pf::installHeadless();
    ASSERT_EQ(pf::start(), 0);
    dv::hitSound = -1;
    dv::bombBlastSound = -1;
    dv::markOrangeModelUnloaded();
    dv::forgetWeaponPrototypes();
    tank = std::make_unique<dv::Player>();
    dv::setAccessPoints(&game, tank.get(), &world);
    tank->resetForGame();
    tank->position = {0, 124, 0};  // resting on a table at y = 0
  }
  void TearDown() override {
    dv::setAccessPoints(nullptr, nullptr, nullptr);
    tank.reset();
    pf::shutdown();
  }

  dv::Game game;
  dv::World world;
  std::unique_ptr<dv::Player> tank;
};

TEST_F(RealEnemyModels, ALevelThirdPersonShotReachesEveryModelTestedEnemy) {
  struct Case {
    const char* name;
    int type;
    int variant;  // chasers: 0 green, 1 blue, 2 red
  };
  const Case cases[] = {
      {"green chaser", 1, 0}, {"blue chaser", 1, 1}, {"red chaser", 1, 2},
      {"missile tank", 3, 0}, {"bomber beetle", 5, 0}, {"mine-layer beetle", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.enemies.clear();
    world.enemies.push_back(dv::makeEnemy(c.type, {0, 0, 0}));
    dv::Enemy& e = world.enemies.back();
    ASSERT_TRUE(e.modelHitTest);
    if (c.type == 1) e.model = c.variant == 0 ? e.variantModelG : c.variant == 1 ? e.variantModelB : e.variantModelR;
    // Standing on the table 400 ahead, as the gravity step leaves it, placed
    // and refreshed as its draw does.
    e.active = true;
    e.hp = 100;
    e.position = {400, float(e.height) - 0.01f, 0};
    pf::setModelPosition(e.model, {e.position.x, e.position.y - float(e.height), e.position.z});
    pf::refreshCollision(e.model, 0);

    dv::PlayerShot& shot = tank->shots.back();
    dv::fire(shot, 1, tank->position + 50.0f * pf::Vec3{1, 0, 0}, {1, 0, 0});
    ASSERT_EQ(shot.position.y, 94.0f);
    dv::hitEnemies(shot, shot.position + pf::Vec3{600, 0, 0});
    EXPECT_EQ(e.hp, 99) << "the model stays below the shot line";
  }
}

}  // namespace
