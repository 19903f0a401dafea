// A headless platform with the three long-lived objects, and tiny stages
// written as .mqo files for the collision tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "platform/core/base/context.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "player/player.h"

namespace fixtures {

using pf::Vec3;

// One folder per process: CTest runs test cases in parallel processes.
inline std::filesystem::path scratchDir() {
  return std::filesystem::temp_directory_path() / ("dorvane_enemy_tests_" + std::to_string(::getpid()));
}

// Triangles in world space, each written so that the loaded model reports
// the requested face normal (the file stores Z negated).
class StageBuilder {
 public:
  void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    Vec3 fa = file(a), fb = file(b), fc = file(c);
    const Vec3 fileNormal = pf::cross(fa - fb, fc - fb);
    const Vec3 want = file(normal);
    if (pf::dot(fileNormal, want) < 0) std::swap(fb, fc);
    tris_.push_back({fa, fb, fc});
  }
  // A rectangle a-b-c-d (in order around its edge) facing `normal`.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    triangle(a, b, c, normal);
    triangle(a, c, d, normal);
  }
  void floor(float y, float half) {
    quad({-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}, {0, 1, 0});
  }
  // A wall in the plane x = x0 spanning z0..z1 and y0..y1.
  void wallX(float x0, float z0, float z1, float y0, float y1, float facing) {
    quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {facing, 0, 0});
  }
  void wallZ(float z0, float x0, float x1, float y0, float y1, float facing) {
    quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, facing});
  }

  std::string write(const std::string& name) const {
    const auto dir = scratchDir();
    std::filesystem::create_directories(dir);
    const auto path = dir / (name + ".mqo");
    std::ofstream out(path, std::ios::binary);
    out << "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n";
    out << "Material 1 {\r\n\t\"mat1\" col(1.000 1.000 1.000 1.000) dif(0.800) amb(0.600)\r\n}\r\n";
    out << "Object \"stage\" {\r\n\tvertex " << tris_.size() * 3 << " {\r\n";
    for (const auto& t : tris_)
      for (const Vec3& v : t) out << "\t\t" << v.x << " " << v.y << " " << v.z << "\r\n";
    out << "\t}\r\n\tface " << tris_.size() << " {\r\n";
    for (size_t i = 0; i < tris_.size(); ++i)
      out << "\t\t3 V(" << 3 * i << " " << 3 * i + 1 << " " << 3 * i + 2 << ") M(0)\r\n";
    out << "\t}\r\n}\r\nEof\r\n";
    return path.string();
  }

  // Loads the written stage and prepares it as the game does.
  int load(const std::string& name) const {
    const int model = pf::loadModel(write(name).c_str());
    pf::setupCollision(model, 0, 64, 2, 64);
    return model;
  }

 private:
  static Vec3 file(Vec3 v) { return {v.x, v.y, -v.z}; }
  std::vector<std::array<Vec3, 3>> tris_;
};

// A started headless platform, a Game, a Player and an empty World behind
// the access points; the random source seeded.
class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_ = &pf::installHeadless();
    ASSERT_EQ(pf::start(), 0);
    pf::seedRandom(12345);
    game_ = std::make_unique<dv::Game>();
    player_ = std::make_unique<dv::Player>();
    world_ = std::make_unique<dv::World>();
    dv::setAccessPoints(game_.get(), player_.get(), world_.get());
    player_->resetForGame();
  }
  void TearDown() override {
    world_.reset();
    pf::shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir(), ignored);
  }

  dv::Game& game() { return *game_; }
  dv::Player& player() { return *player_; }
  dv::World& world() { return *world_; }
  static uint64_t draws() { return pf::context().random.draws(); }

  pf::HeadlessBackend* headless_ = nullptr;
  std::unique_ptr<dv::Game> game_;
  std::unique_ptr<dv::Player> player_;
  std::unique_ptr<dv::World> world_;
};

}  // namespace fixtures
