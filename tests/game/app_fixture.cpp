/*
 * Implements the game-test fixtures. AppFixture moves each test into a fresh temporary working
 * directory, links the generated assets when the fixture wants them, installs and starts the
 * headless backend, and builds the game, tank and pools and registers them as access points. Each
 * present records the frame when keepFrames is set, then runs any actions queued for that present
 * count. TearDown undoes this: settings, backend, access points, objects, then the working
 * directory. PlayFixture adds the item and enemy pools and puts program-wide latches and counters
 * back before the base teardown.
 */
#include "game/app_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/title_menu.h"
#include "app/user_settings.h"
#include "enemies/enemy_pool.h"
#include "enemies/types/enemy_types.h"
#include "items/item_pool.h"
#include "player/aiming.h"
#include "player/bombs.h"
#include "player/shots.h"
#include "weapons/missiles.h"

namespace dvtest {

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads through stream buffer iterators, so no byte is skipped as whitespace; a missing file
  // leaves the stream failed and the vector empty.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Truncates, so shorter content fully replaces a longer file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Four values of four bytes each, least significant byte first, 16 bytes in all: easy = 258 gives
// 02 01 00 00. The cast to uint32_t keeps the shifts defined for negative scores.
std::vector<uint8_t> scoreBytes(int32_t easy, int32_t normal, int32_t hard, int32_t velto) {
  std::vector<uint8_t> out;
  for (int32_t v : {easy, normal, hard, velto})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  return out;
}

void AppFixture::SetUp() {
  presentActions_.clear();
  frames_.clear();
  previousDir_ = fs::current_path();
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/dorvane-game-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  dir = pattern;
  // Relative paths used by the game now resolve inside the temporary directory.
  fs::current_path(dir);
  // GTEST_SKIP only returns from this SetUp; derived fixtures must check IsSkipped themselves.
  if (wantsAssets() && !linkAssets()) GTEST_SKIP() << "assets not generated in " << DORVANE_RUN_DIR;

  backend = &pf::installHeadless();
  ASSERT_EQ(pf::start(), 0);
  // The lambda captures this, so TearDown clears it before shutdown. Several actions may share one
  // present count in the multimap; equal_range runs them in the order they were added.
  backend->onPresent = [this] {
    if (keepFrames) frames_.push_back(backend->presented());
    const int64_t n = backend->presentCount();
    auto range = presentActions_.equal_range(n);
    for (auto it = range.first; it != range.second; ++it) it->second();
  };
  // A test whose input goes wrong must fail, not hang: the window closes
  // after 1000 s of platform time (a whole game takes about 305 s).
  pf::InputEvent safety;
  safety.atTicks = 1000 * pf::TICKS_PER_SECOND;
  safety.type = pf::InputEvent::Type::Close;
  backend->schedule(safety);

  game = std::make_unique<dv::Game>();
  dv::buildGame(*game);
  tank = std::make_unique<dv::Player>();
  pools = std::make_unique<dv::World>();
  // Cleared in TearDown before the objects are reset, so no access point outlives its object.
  dv::setAccessPoints(game.get(), tank.get(), pools.get());
  game->gameClearImage = CLEAR_IMAGE;
  game->gameOverImage = OVER_IMAGE;
  game->gameClearImageEnglish = CLEAR_IMAGE_EN;
  game->gameOverImageEnglish = OVER_IMAGE_EN;
}

void AppFixture::TearDown() {
  dv::stopUsingSettings();
  // Null when SetUp skipped or failed before installing the backend.
  if (backend) {
    backend->onPresent = nullptr;
    pf::shutdown();
  }
  backend = nullptr;
  dv::setAccessPoints(nullptr, nullptr, nullptr);
  pools.reset();
  tank.reset();
  game.reset();
  fs::current_path(previousDir_);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void PlayFixture::SetUp() {
  AppFixture::SetUp();
  // Without assets the pools are not built and the test body never runs.
  if (IsSkipped()) return;
  keepFrames = false;
  dv::buildItemPool(*pools);
  dv::buildEnemyPool(*pools);
}

void PlayFixture::TearDown() {
  // These latches and counters outlive a test, so each is reset before the next test in the same
  // process.
  dv::resetViewLatch();
  dv::resetBombLatch();
  dv::resetFireInput();
  dv::setMineBurstCounter(0);
  dv::setMissileExplosionCounter(0);
  AppFixture::TearDown();
}

bool AppFixture::linkAssets() {
  if (!assetsAvailable()) return false;
  for (const char* sub : {"model", "image", "sound"}) fs::create_directory_symlink(fs::path(DORVANE_RUN_DIR) / sub, dir / sub);
  return true;
}

void AppFixture::inMs(int64_t ms, pf::InputEvent::Type type, int code) {
  pf::InputEvent e;
  // Relative to the current platform clock, not to start.
  e.atTicks = nowTicks() + ms * pf::TICKS_PER_MS;
  e.type = type;
  e.code = code;
  backend->schedule(e);
}

std::vector<std::string> textsAt(const std::vector<pf::DrawRecord>& records, int x, int y) {
  std::vector<std::string> out;
  for (const pf::DrawRecord& r : records)
    if (r.kind == pf::DrawRecord::Kind::Text && r.x1 == x && r.y1 == y) out.push_back(r.text);
  return out;
}

bool hasText(const std::vector<pf::DrawRecord>& records, const std::string& text) {
  for (const pf::DrawRecord& r : records)
    if (r.kind == pf::DrawRecord::Kind::Text && r.text == text) return true;
  return false;
}

// Returns the y of the first marker found at exactly this x.
int markerY(const std::vector<pf::DrawRecord>& records, int x) {
  for (const pf::DrawRecord& r : records)
    if (r.kind == pf::DrawRecord::Kind::Text && r.x1 == x && r.text == dv::CURSOR_MARKER) return r.y1;
  return -1;
}

}  // namespace dvtest
