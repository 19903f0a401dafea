/*
 * Sets up a tank test on the headless platform against stages built from large planes. Each plane
 * helper returns triangles, writeMqo saves them under a per-process scratch folder, and useStage
 * loads the file as the game's stage model with collision set up. The same folder, filled once
 * with one-triangle tank models and the drive sound when it exists, becomes the working folder in
 * SetUp so the player finds its assets there. SetUp then starts the platform, creates the player,
 * registers game, tank and world, and resets them; TearDown undoes this in reverse; frame() runs
 * one loop pass.
 */
#include "tank_fixture.h"

#include "common/scratch_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/access.h"
#include "player/aiming.h"

namespace fs = std::filesystem;

namespace tank_test {

namespace {

using stage_mesh::BIG;
using stage_mesh::mqoText;

// Parent folders are created first, so any stage or model path works on a fresh run; binary mode
// writes the text exactly as given.
void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Small stand-ins for the tank's own models, so that drawing can be observed.
void writeTankModels(const fs::path& dir) {
  // One triangle is enough for each model to load and show up as a draw record.
  const std::vector<Tri> piece{{{-50, 0, -50}, {50, 0, -50}, {0, 40, 50}}};
  for (const char* name : {"tankhead.mqo", "tankbody.mqo", "MyBullet.mqo", "BombShell.mqo"}) {
    writeText(dir / "model" / name, mqoText(piece));
  }
  // The drive sound, when the generated assets exist.
  const std::string wheel = runDirFile("sound/wheel.mp3");
  // runDirFile gives "" when the generated assets are absent; the copy then is skipped and the
  // folder has no sound.
  if (!wheel.empty()) {
    fs::create_directories(dir / "sound");
    fs::copy_file(wheel, dir / "sound" / "wheel.mp3", fs::copy_options::overwrite_existing);
  }
}

}  // namespace

std::vector<Tri> ceilingAt(float y) {
  return quad({-BIG, y, -BIG}, {BIG, y, -BIG}, {BIG, y, BIG}, {-BIG, y, BIG}, {0, -1, 0});
}

std::vector<Tri> wallFacing(pf::Vec3 n, float offset) {
  // This is the plane's nearest point only when n has unit length; for (0, 0, -1) and -110 it is
  // (0, 0, 110).
  const pf::Vec3 base = n * offset;                 // the plane's point nearest the origin
  // (-n.z, 0, n.x) has a zero dot product with n, so it lies in the plane.
  const pf::Vec3 along = pf::Vec3{-n.z, 0, n.x} * BIG;  // horizontal, in the plane
  const pf::Vec3 low{0, -1000, 0}, high{0, 3000, 0};
  return quad(base - along + low, base + along + low, base + along + high, base - along + high, n);
}

std::vector<Tri> rampAlongX(float x0, float x1, float rise) {
  const float z = 3000.0f;
  // Perpendicular to the slope direction (x1 - x0, rise, 0), since their dot product is zero; it
  // points up while x1 > x0.
  const pf::Vec3 up = pf::normalize(pf::Vec3{-rise, x1 - x0, 0});
  return quad({x0, 0, -z}, {x1, rise, -z}, {x1, rise, z}, {x0, 0, z}, up);
}

std::string fixtureDir() {
  // The function-local static runs processDir only on the first call, so the models are written
  // once per process.
  static const std::string dir = scratch::processDir("dorvane_player_tests", writeTankModels);
  return dir;
}

std::string writeMqo(const std::string& name, const std::vector<Tri>& tris) {
  // Stages go under "stages"; reusing a name overwrites the earlier file.
  const fs::path path = fs::path(fixtureDir()) / "stages" / (name + ".mqo");
  writeText(path, mqoText(tris));
  return path.string();
}

std::string runDirFile(const std::string& relative) {
  const fs::path path = fs::path(DORVANE_RUN_DIR) / relative;
  return fs::exists(path) ? path.string() : std::string();
}

void TankTest::SetUp() {
  // The tank loads its models and sounds relative to the working folder.
  fs::current_path(fixtureDir());
  // The headless backend is installed before pf::start so that start runs on it.
  hb = &pf::installHeadless();
  ASSERT_EQ(pf::start(), 0);
  tank = std::make_unique<dv::Player>();
  dv::setAccessPoints(&game, tank.get(), &world);
  tank->resetForGame();
  dv::resetViewLatch();
}

void TankTest::TearDown() {
  // Access points are cleared before the player is destroyed, so none of them points at a freed
  // tank.
  dv::setAccessPoints(nullptr, nullptr, nullptr);
  tank.reset();
  pf::shutdown();
}

void TankTest::useStage(const std::string& name, const std::vector<Tri>& tris) {
  useStageFile(writeMqo(name, tris));
}

void TankTest::useStageFile(const std::string& path) {
  game.stageModel = pf::loadModel(path.c_str());
  ASSERT_GE(game.stageModel, 0) << path;
  pf::setupCollision(game.stageModel, 0, 64, 2, 64);
}

void TankTest::placeTank(pf::Vec3 at, float yaw) {
  tank->position = at;
  // prevPosition is set with position so both name the new spot.
  tank->prevPosition = at;
  tank->velocity = {0, 0, 0};
  tank->verticalSpeed = 0.0f;
  tank->yaw = yaw;
}

void TankTest::frame() {
  pf::pumpMessages();
  tank->update();
  tank->draw();
  pf::present();
}

bool TankTest::drewModel(int handle) const {
  // Only the last presented frame is searched.
  for (const pf::DrawRecord& r : presented())
    if (r.kind == pf::DrawRecord::Kind::Model && r.handle == handle) return true;
  return false;
}

pf::DrawRecord TankTest::lastCamera() const {
  // Returns the last Camera record, or a default record when none was drawn.
  pf::DrawRecord camera;
  for (const pf::DrawRecord& r : presented())
    if (r.kind == pf::DrawRecord::Kind::Camera) camera = r;
  return camera;
}

}  // namespace tank_test
