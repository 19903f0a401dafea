/*
 * Sets up a scratch asset folder once per process and, for each test, the headless platform with a
 * flat floor stage and the tank at rest. The folder holds placeholder triangle models, box-shaped
 * enemy models and short MP3 tones. frame() runs one game frame in a fixed order: input messages,
 * the enemy pass, the tank update, the enemy draws and the tank draw. It keeps the sounds started
 * before present, so soundStarts reports only the latest frame. Stage helpers turn triangle lists
 * into MQO stages with collision. addEnemy and placeEnemy keep hit spheres and models in step with
 * an enemy's position.
 */
#include "weapon_fixture.h"

#include "common/scratch_dir.h"

#include <lame/lame.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "enemies/enemy_factory.h"
#include "enemies/enemy_pass.h"
#include "game/access.h"
#include "items/item_pool.h"
#include "platform/core/audio/sound_table.h"
#include "player/aiming.h"
#include "player/bombs.h"
#include "player/shots.h"
#include "weapons/weapon_prototypes.h"

namespace fs = std::filesystem;

namespace weapons_test {

namespace {

using stage_mesh::BIG;
using stage_mesh::mqoText;
using stage_mesh::quad;

void writeBytes(const fs::path& path, const void* data, size_t size) {
  // Creates missing parent folders first; an existing file is overwritten.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), std::streamsize(size));
}

void writeMqo(const fs::path& path, const std::vector<Tri>& tris) {
  const std::string text = mqoText(tris);
  writeBytes(path, text.data(), text.size());
}

// Half a second of a quiet tone as an MP3 file.
void writeTone(const fs::path& path) {
  constexpr int RATE = 22050;
  // 22050 / 2 = 11025 mono samples, half a second.
  constexpr int N = RATE / 2;
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, RATE);
  lame_set_out_samplerate(lame, RATE);
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_init_params(lame);
  std::vector<float> pcm(N);
  // A phase step of 0.1 rad gives a period of about 62.8 samples, roughly 351 Hz at this rate.
  for (int i = 0; i < N; ++i) pcm[size_t(i)] = 0.2f * std::sin(float(i) * 0.1f);
  std::vector<unsigned char> mp3(size_t(N) * 2 + 16384);
  // Mono, so the same samples serve as both channel arguments; n is the count of encoded bytes.
  const int n = lame_encode_buffer_ieee_float(lame, pcm.data(), pcm.data(), N, mp3.data(), int(mp3.size()));
  // The flush appends the final frames after the first n bytes; the file holds n + tail bytes.
  const int tail = lame_encode_flush(lame, mp3.data() + n, int(mp3.size()) - n);
  lame_close(lame);
  writeBytes(path, mp3.data(), size_t(n + tail));
}

void writeAssets(const fs::path& dir) {
  // Every non-enemy model is one small triangle, enough for loading; the enemy models are boxes
  // that shots and the collision can hit.
  const std::vector<Tri> piece{{{-20, 0, -20}, {20, 0, -20}, {0, 20, 20}}};
  const std::vector<Tri> enemyBox = box({-ENEMY_HALF, 0, -ENEMY_HALF}, {ENEMY_HALF, ENEMY_TALL, ENEMY_HALF});
  for (const char* name : {"tankhead", "tankbody", "MyBullet", "BombShell", "orange", "score_L", "score_M",
                           "score_H", "item_sHP", "item_HP", "item_sCHARGE", "item_CHARGE", "item_scoreUP",
                           "item_speedUP"})
    writeMqo(dir / "model" / (std::string(name) + ".mqo"), piece);
  for (int i = 1; i <= 18; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "c_gass%02d.mqo", i);
    writeMqo(dir / "model" / name, piece);
  }
  for (const char* name : {"Missile", "target", "Cannon", "mine", "needle", "Explode"})
    writeMqo(dir / "model" / (std::string(name) + ".mqo"), piece);
  for (const char* name : {"g_00", "b_00", "r_00", "MissileTank", "MissileTankOpen", "kabutan", "F_kabutan"})
    writeMqo(dir / "model" / (std::string(name) + ".mqo"), enemyBox);
  for (const char* name : {"shoot", "wheel", "bomb", "hit", "bombexp", "item", "death", "missile", "explode", "needle"})
    writeTone(dir / "sound" / (std::string(name) + ".mp3"));
  // The apple's animations are the generated ones, when the build made them.
  const fs::path generated = fs::path(DORVANE_RUN_DIR) / "model";
  // Copy errors are ignored, so without generated files the apple has no animations in the folder.
  for (const char* name : {"apple.pmd", "apple000.vmd", "apple001.vmd", "apple002.vmd"}) {
    std::error_code ignored;
    fs::copy_file(generated / name, dir / "model" / name, ignored);
  }
}

}  // namespace

std::vector<Tri> wallAtX(float x) {
  // An upright plane at x that spans y -1000 to 3000 and all of z, with its normal towards -X.
  return quad({x, -1000, -BIG}, {x, -1000, BIG}, {x, 3000, BIG}, {x, 3000, -BIG}, {-1, 0, 0});
}

std::vector<Tri> box(pf::Vec3 lo, pf::Vec3 hi) {
  // Corners 0 to 3 lie at lo.z and corners 4 to 7 at hi.z; each face gets its outward normal.
  const pf::Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                         {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  return join({quad(c[0], c[1], c[2], c[3], {0, 0, -1}), quad(c[4], c[5], c[6], c[7], {0, 0, 1}),
               quad(c[0], c[4], c[7], c[3], {-1, 0, 0}), quad(c[1], c[5], c[6], c[2], {1, 0, 0}),
               quad(c[0], c[1], c[5], c[4], {0, -1, 0}), quad(c[3], c[2], c[6], c[7], {0, 1, 0})});
}

std::string assetDir() {
  // The static is built on first use, so every test in the process shares one folder.
  static const std::string dir = scratch::processDir("dorvane_weapon_tests", writeAssets);
  return dir;
}

void WeaponTest::SetUp() {
  // Everything is loaded relative to the working folder, as in the game.
  fs::current_path(assetDir());
  hb = &pf::installHeadless();
  ASSERT_EQ(pf::start(), 0);
  // A fixed seed makes random rolls repeat from test to test.
  pf::seedRandom(7);
  hb->setMouse(dv::MOUSE_HOME_X, dv::MOUSE_HOME_Y);
  // Program-wide handles survive the platform of the previous test.
  dv::hitSound = -1;
  dv::bombBlastSound = -1;
  dv::markOrangeModelUnloaded();
  dv::forgetWeaponPrototypes();
  dv::resetFireInput();
  dv::resetBombLatch();
  dv::resetViewLatch();

  game.mode = dv::MODE_NORMAL;
  game.quietDeathSound = pf::loadSound("sound/death.mp3");
  tank = std::make_unique<dv::Player>();
  // The access points are set before the item pool and the tank reset; TearDown clears them before
  // destroying the tank.
  dv::setAccessPoints(&game, tank.get(), &world);
  dv::buildItemPool(world);
  tank->resetForGame();
  useStage("floor", floorAt(0));
  placeTank({0, TANK_Y, 0});
}

void WeaponTest::TearDown() {
  dv::setAccessPoints(nullptr, nullptr, nullptr);
  tank.reset();
  pf::shutdown();
}

void WeaponTest::useStage(const std::string& name, const std::vector<Tri>& tris) {
  const fs::path path = fs::path(assetDir()) / "stages" / (name + ".mqo");
  // The stage file is rewritten on each call, so a reused name takes the new triangles.
  writeMqo(path, tris);
  game.stageModel = pf::loadModel(path.string().c_str());
  ASSERT_GE(game.stageModel, 0);
  pf::setupCollision(game.stageModel, 0, 64, 2, 64);
}

int WeaponTest::addEnemy(int type, pf::Vec3 position) {
  world.enemies.push_back(dv::makeEnemy(type, position));
  const int index = int(world.enemies.size()) - 1;
  enemy(index).active = true;
  placeEnemy(index, position);
  return index;
}

void WeaponTest::placeEnemy(int index, pf::Vec3 position) {
  dv::Enemy& e = enemy(index);
  e.position = position;
  for (dv::HitSphere& s : e.hitSpheres) s.center = e.position + s.offset;
  // The model origin sits e.height below the position; refreshing the collision lets hit tests see
  // the new place.
  pf::setModelPosition(e.model, {position.x, position.y - float(e.height), position.z});
  pf::refreshCollision(e.model, 0);
}

void WeaponTest::placeTank(pf::Vec3 at, float yaw) {
  tank->position = at;
  // Previous and current positions match, so the tank starts with no displacement.
  tank->prevPosition = at;
  tank->velocity = {0, 0, 0};
  tank->verticalSpeed = 0.0f;
  tank->yaw = yaw;
  tank->aimDir = pf::transform(tank->aimBase, pf::rotationY(yaw));
}

void WeaponTest::frame() {
  pf::pumpMessages();
  dv::updateEnemies(world);
  tank->update();
  dv::drawEnemies(world);
  tank->draw();
  // Read before present, which ends the span that soundsSincePresent covers.
  lastSounds = hb->soundsSincePresent();
  pf::present();
}

int WeaponTest::shotsInFlight() const {
  int n = 0;
  for (const dv::PlayerShot& s : tank->shots) n += s.active ? 1 : 0;
  return n;
}

int WeaponTest::soundStarts(const std::string& path) const {
  return int(std::count(lastSounds.begin(), lastSounds.end(), path));
}

int WeaponTest::modelDraws(int handle) const {
  int n = 0;
  // Counts draws of this handle among the records of the last presented frame.
  for (const pf::DrawRecord& r : hb->presented())
    if (r.kind == pf::DrawRecord::Kind::Model && r.handle == handle) ++n;
  return n;
}

std::vector<float> runningGains(int sound) {
  std::vector<pf::Playback> running;
  // An unknown handle leaves the list empty; otherwise the running slots are ordered by start,
  // oldest first.
  if (const pf::Sound* s = pf::findSound(sound))
    for (const pf::Playback& p : s->slots)
      if (p.running) running.push_back(p);
  std::sort(running.begin(), running.end(),
            [](const pf::Playback& a, const pf::Playback& b) { return a.startOrder < b.startOrder; });
  std::vector<float> gains;
  for (const pf::Playback& p : running) gains.push_back(p.gain);
  return gains;
}

}  // namespace weapons_test
