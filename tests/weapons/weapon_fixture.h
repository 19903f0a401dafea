// The tank with its weapons, a few enemies and the item pool over the
// headless platform. Stages and stand-in models are tiny .mqo files and the
// sounds short tones, all written into a temporary folder once per run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/stage_mesh.h"
#include "game/game.h"
#include "game/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "player/player.h"

namespace weapons_test {

using stage_mesh::floorAt;
using stage_mesh::join;
using stage_mesh::Tri;

std::vector<Tri> wallAtX(float x);            // a large plane x = const, facing -X
std::vector<Tri> box(pf::Vec3 lo, pf::Vec3 hi);  // the six faces of a box

// The run's scratch folder with model/ and sound/ (created once).
std::string assetDir();

// Where the tank rests on a floor at y = 0.
constexpr float TANK_Y = 124.0f;
// Half width and height of the stand-in enemy models (a box from the feet up).
constexpr float ENEMY_HALF = 40.0f;
constexpr float ENEMY_TALL = 160.0f;

class WeaponTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the triangles as the stage, prepared for collision like the game's.
  void useStage(const std::string& name, const std::vector<Tri>& tris);

  // Appends an active, idle enemy of `type` built by the game's factory and
  // returns its pool index.
  int addEnemy(int type, pf::Vec3 position);
  dv::Enemy& enemy(int index) { return world.enemies[size_t(index)]; }
  // Moves an enemy: its hit spheres and its model's collision data follow,
  // as the enemy pass and the draw pass leave them.
  void placeEnemy(int index, pf::Vec3 position);

  // The tank at rest at `at`, aiming level along yaw (0 is +X).
  void placeTank(pf::Vec3 at, float yaw = 0.0f);

  // One frame of play in the game loop's order, without the spawn scheduler
  // and the body contact: enemy pass, tank update, draw passes, present.
  void frame();
  void hold(int key, bool down = true) { hb->setKey(key, down); }
  void buttons(int bits) { hb->setMouseButtons(bits); }

  int shotsInFlight() const;
  // Sound starts of the last frame() by file name ("sound/hit.mp3").
  int soundStarts(const std::string& path) const;
  // Model draws of the last presented frame by handle.
  int modelDraws(int handle) const;

  pf::HeadlessBackend* hb = nullptr;
  dv::Game game;
  dv::World world;
  std::unique_ptr<dv::Player> tank;
  std::vector<std::string> lastSounds;
};

// The playback gains of a sound handle that are running, in start order.
std::vector<float> runningGains(int sound);

}  // namespace weapons_test
