#include "tank_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/access.h"
#include "player/aiming.h"

namespace fs = std::filesystem;

namespace tank_test {

namespace {

constexpr float BIG = 20000.0f;

// The front of a triangle as the .mqo reader sees it in game space.
pf::Vec3 frontOf(const Tri& t) { return pf::cross(t.c - t.b, t.a - t.b); }

Tri facing(pf::Vec3 a, pf::Vec3 b, pf::Vec3 c, pf::Vec3 normal) {
  Tri t{a, b, c};
  if (pf::dot(frontOf(t), normal) < 0.0f) std::swap(t.a, t.c);
  return t;
}

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string mqoText(const std::vector<Tri>& tris) {
  std::string s = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n";
  s += "Material 1 {\r\n\t\"grey\" col(0.7 0.7 0.7 1.0) dif(0.8) amb(0.6) emi(0.0) spc(0.0) power(5.0)\r\n}\r\n";
  s += "Object \"stage\" {\r\n\tvisible 15\r\n\tshading 0\r\n\tfacet 59.5\r\n";
  s += "\tvertex " + std::to_string(tris.size() * 3) + " {\r\n";
  char line[128];
  for (const Tri& t : tris) {
    for (pf::Vec3 v : {t.a, t.b, t.c}) {
      // The file is right-handed: its Z is the game's -Z.
      std::snprintf(line, sizeof line, "\t\t%.9g %.9g %.9g\r\n", double(v.x), double(v.y), double(-v.z));
      s += line;
    }
  }
  s += "\t}\r\n\tface " + std::to_string(tris.size()) + " {\r\n";
  for (size_t i = 0; i < tris.size(); ++i) {
    std::snprintf(line, sizeof line, "\t\t3 V(%zu %zu %zu) M(0)\r\n", 3 * i, 3 * i + 1, 3 * i + 2);
    s += line;
  }
  s += "\t}\r\n}\r\nEof\r\n";
  return s;
}

// Small stand-ins for the tank's own models, so that drawing can be observed.
void writeTankModels(const fs::path& dir) {
  const std::vector<Tri> piece{{{-50, 0, -50}, {50, 0, -50}, {0, 40, 50}}};
  for (const char* name : {"tankhead.mqo", "tankbody.mqo", "MyBullet.mqo", "BombShell.mqo"}) {
    writeText(dir / "model" / name, mqoText(piece));
  }
  // The drive sound, when the generated assets exist.
  const std::string wheel = runDirFile("sound/wheel.mp3");
  if (!wheel.empty()) {
    fs::create_directories(dir / "sound");
    fs::copy_file(wheel, dir / "sound" / "wheel.mp3", fs::copy_options::overwrite_existing);
  }
}

}  // namespace

std::vector<Tri> quad(pf::Vec3 p0, pf::Vec3 p1, pf::Vec3 p2, pf::Vec3 p3, pf::Vec3 normal) {
  return {facing(p0, p1, p2, normal), facing(p0, p2, p3, normal)};
}

std::vector<Tri> floorAt(float y) {
  return quad({-BIG, y, -BIG}, {BIG, y, -BIG}, {BIG, y, BIG}, {-BIG, y, BIG}, {0, 1, 0});
}

std::vector<Tri> ceilingAt(float y) {
  return quad({-BIG, y, -BIG}, {BIG, y, -BIG}, {BIG, y, BIG}, {-BIG, y, BIG}, {0, -1, 0});
}

std::vector<Tri> wallFacing(pf::Vec3 n, float offset) {
  const pf::Vec3 base = n * offset;                 // the plane's point nearest the origin
  const pf::Vec3 along = pf::Vec3{-n.z, 0, n.x} * BIG;  // horizontal, in the plane
  const pf::Vec3 low{0, -1000, 0}, high{0, 3000, 0};
  return quad(base - along + low, base + along + low, base + along + high, base - along + high, n);
}

std::vector<Tri> rampAlongX(float x0, float x1, float rise) {
  const float z = 3000.0f;
  const pf::Vec3 up = pf::normalize(pf::Vec3{-rise, x1 - x0, 0});
  return quad({x0, 0, -z}, {x1, rise, -z}, {x1, rise, z}, {x0, 0, z}, up);
}

std::vector<Tri> join(std::initializer_list<std::vector<Tri>> parts) {
  std::vector<Tri> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::string fixtureDir() {
  static const std::string dir = [] {
    const fs::path d = fs::temp_directory_path() / ("dorvane_player_tests_" + std::to_string(::getpid()));
    fs::create_directories(d);
    writeTankModels(d);
    static std::string toRemove = d.string();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(toRemove, ec);
    });
    return d.string();
  }();
  return dir;
}

std::string writeMqo(const std::string& name, const std::vector<Tri>& tris) {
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
  hb = &pf::installHeadless();
  ASSERT_EQ(pf::start(), 0);
  tank = std::make_unique<dv::Player>();
  dv::setAccessPoints(&game, tank.get(), &world);
  tank->resetForGame();
  dv::resetViewLatch();
}

void TankTest::TearDown() {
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
  for (const pf::DrawRecord& r : presented())
    if (r.kind == pf::DrawRecord::Kind::Model && r.handle == handle) return true;
  return false;
}

pf::DrawRecord TankTest::lastCamera() const {
  pf::DrawRecord camera;
  for (const pf::DrawRecord& r : presented())
    if (r.kind == pf::DrawRecord::Kind::Camera) camera = r;
  return camera;
}

}  // namespace tank_test
