// A tank over the headless platform, on small hand-made stages written as
// .mqo files into a temporary folder.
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

namespace tank_test {

using stage_mesh::floorAt;
using stage_mesh::join;
using stage_mesh::quad;
using stage_mesh::Tri;

// Building blocks, each a large plane.
std::vector<Tri> ceilingAt(float y);                     // faces down
std::vector<Tri> wallFacing(pf::Vec3 normal, float offset);  // vertical, n.p = offset
std::vector<Tri> rampAlongX(float x0, float x1, float rise); // rises from y 0 at x0


// The folder the fixtures are written to (created once per run).
std::string fixtureDir();

// Writes the triangles as one .mqo object (Z negated, front corners clockwise)
// and returns its path.
std::string writeMqo(const std::string& name, const std::vector<Tri>& tris);

// The path of a file of the generated game's run folder, or "" when absent.
std::string runDirFile(const std::string& relative);

class TankTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the triangles as the stage, prepared for collision like the game's.
  void useStage(const std::string& name, const std::vector<Tri>& tris);
  void useStageFile(const std::string& path);

  // Puts the tank at rest at `at`, aiming along yaw (third-person view).
  void placeTank(pf::Vec3 at, float yaw = 0.0f);

  // One frame as the game loop runs it: pump, update, draw, present.
  void frame();
  void hold(int key, bool down = true) { hb->setKey(key, down); }
  void releaseAll() { hb->releaseAll(); }
  void mouseBy(int dx, int dy) { hb->moveMouse(dx, dy); }

  // Records of the last presented frame.
  const std::vector<pf::DrawRecord>& presented() const { return hb->presented(); }
  bool drewModel(int handle) const;
  pf::DrawRecord lastCamera() const;

  pf::HeadlessBackend* hb = nullptr;
  dv::Game game;
  dv::World world;
  std::unique_ptr<dv::Player> tank;
};

}  // namespace tank_test
