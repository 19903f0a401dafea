// Builds the application objects over the headless backend in a fresh
// temporary working directory, with helpers to drive input by presented
// frame or by platform time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

namespace dvtest {

namespace fs = std::filesystem;

// True when the generated assets (model/, image/, sound/) exist.
inline bool assetsAvailable() {
  const fs::path run = DORVANE_RUN_DIR;
  return fs::is_directory(run / "model") && fs::is_directory(run / "image") && fs::is_directory(run / "sound");
}

// Reads a whole file as bytes; empty when missing.
std::vector<uint8_t> readBytes(const fs::path& path);
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> scoreBytes(int32_t easy, int32_t normal, int32_t hard, int32_t velto);

class AppFixture : public ::testing::Test {
 protected:
  // Fake picture handles for the end screens, so the screens can be told
  // apart without assets (the headless backend records any valid handle).
  static constexpr int CLEAR_IMAGE = 9001;
  static constexpr int OVER_IMAGE = 9002;
  static constexpr int CLEAR_IMAGE_EN = 9003;  // the English ones
  static constexpr int OVER_IMAGE_EN = 9004;

  void SetUp() override;
  void TearDown() override;
  // Fixtures that need the generated assets return true; their tests are
  // skipped when the assets have not been generated.
  virtual bool wantsAssets() const { return false; }

 public:

  // Links model/, image/ and sound/ from the run folder; false without assets.
  bool linkAssets();

  // Runs `f` right after the n-th present (1-based, counted from start()).
  void atPresent(int64_t n, std::function<void()> f) { presentActions_.emplace(n, std::move(f)); }
  // Schedules an input event `ms` milliseconds after the current platform time.
  void inMs(int64_t ms, pf::InputEvent::Type type, int code = 0);
  void keyInMs(int64_t ms, int key, bool down) {
    inMs(ms, down ? pf::InputEvent::Type::KeyDown : pf::InputEvent::Type::KeyUp, key);
  }
  // A tap of `key` starting `ms` from now, held for `holdMs`.
  void tapInMs(int64_t ms, int key, int64_t holdMs = 20) {
    keyInMs(ms, key, true);
    keyInMs(ms + holdMs, key, false);
  }
  static int64_t nowTicks() { return pf::context().clockTicks; }
  static int64_t nowMs() { return nowTicks() / pf::TICKS_PER_MS; }

  // Every presented frame's records, in order (index 0 = present 1).
  const std::vector<std::vector<pf::DrawRecord>>& frames() const { return frames_; }

  pf::HeadlessBackend* backend = nullptr;
  bool keepFrames = true;  // long games turn this off and watch single frames
  std::unique_ptr<dv::Game> game;
  std::unique_ptr<dv::Player> tank;
  std::unique_ptr<dv::World> pools;
  fs::path dir;

 private:
  fs::path previousDir_;
  std::multimap<int64_t, std::function<void()>> presentActions_;
  std::vector<std::vector<pf::DrawRecord>> frames_;
};

// Whole games on the generated assets: both pools built, no frames kept,
// and the program-wide latches and counters of play put back afterwards.
class PlayFixture : public AppFixture {
 protected:
  bool wantsAssets() const override { return true; }
  void SetUp() override;
  void TearDown() override;
};

// Texts of a record list at one position.
std::vector<std::string> textsAt(const std::vector<pf::DrawRecord>& records, int x, int y);
bool hasText(const std::vector<pf::DrawRecord>& records, const std::string& text);
// The y of the cursor marker drawn at x, or -1.
int markerY(const std::vector<pf::DrawRecord>& records, int x);

}  // namespace dvtest
