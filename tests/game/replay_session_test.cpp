// Recording and playing back in one process over the headless backend. A
// game that starts from unusual leftovers of earlier games - the view and
// bomb latches set, the fire cooldown running, a bomb cloud, a grown enemy
// pool, the random source far along - and whose first frame already reads
// the keys they act on, plays back frame for frame; watching the replay
// leaves the run as it found it.
#include <cstdio>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/types/enemy_types.h"
#include "game/app_fixture.h"
#include "gameplay/game_loop.h"
#include "items/item_pool.h"
#include "player/aiming.h"
#include "player/bombs.h"
#include "player/shots.h"
#include "replay/replay_files.h"
#include "replay/replay_sessions.h"
#include "weapons/missiles.h"

namespace dvtest {
namespace {

class ReplaySession : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    if (IsSkipped()) return;
    // Every presented frame of play, written down exactly (floats in hex).
    backend->onPresent = [this, previous = backend->onPresent] {
      previous();
      if (dv::playInProgress()) frames_.push_back(snapshot());
    };
  }

  std::string snapshot() const {
    const dv::Player& p = *tank;
    std::string s;
    char buf[160];
    std::snprintf(buf, sizeof buf, "pool %zu clock %d pos %a %a %a yaw %a pitch %a vy %a view %d score %d hp %d charge %d jump %d draws %llu",
                  pools->enemies.size(), game->frameClock, p.position.x, p.position.y, p.position.z, p.yaw, p.pitch, p.verticalSpeed,
                  p.viewMode, p.score, p.hp, p.bombCharge, p.jumpEnergy,
                  (unsigned long long)pf::randomState().draws);
    s += buf;
    for (size_t i = 0; i < p.shots.size(); ++i)
      if (p.shots[i].active) s += " shot" + std::to_string(i);
    for (size_t i = 0; i < p.bombs.size(); ++i) {
      if (p.bombs[i].flying) s += " bomb" + std::to_string(i);
      if (p.bombs[i].exploding) s += " cloud" + std::to_string(i) + "@" + std::to_string(p.bombs[i].cloudFrame);
    }
    for (size_t i = 0; i < pools->enemies.size(); ++i) {
      const dv::Enemy& e = pools->enemies[i];
      if (!e.active) continue;
      std::snprintf(buf, sizeof buf, " e%zu:%d:%d:%a,%a,%a", i, e.type, e.hp, e.position.x, e.position.y,
                    e.position.z);
      s += buf;
    }
    return s;
  }

  std::vector<std::string> takeFrames() { return std::move(frames_); }

 private:
  std::vector<std::string> frames_;
};

TEST_F(ReplaySession, GameStartingFromLeftoversOfEarlierGamesPlaysBackFrameForFrame) {
  game->mode = dv::MODE_HARD;
  pf::seedRandom(99);
  for (int i = 0; i < 5000; ++i) pf::randomInt(50);
  while (pools->enemies.size() < 137) dv::growVeltoPool(*pools);
  dv::setViewLatch(true);
  dv::bombLatch = true;
  dv::fireCooldown = 3;
  dv::shootSoundTimer = 40;
  dv::setMineBurstCounter(2);
  dv::setMissileExplosionCounter(5);
  tank->groundHit.hit = 1;
  tank->mouseSensitivity = 0.31f;
  tank->viewMode = -1;
  tank->bombs[4].exploding = true;
  tank->bombs[4].cloudFrame = 6;
  tank->bombs[4].position = {3000, 150, 3100};
  const dv::RunState leftovers = dv::captureRunState();

  // Held from the first frame on.
  for (int key : {pf::KEY_Q, pf::KEY_Z, pf::KEY_X, pf::KEY_SPACE}) backend->setKey(key, true);
  atPresent(2, [this] { backend->setKey(pf::KEY_SPACE, false); });
  atPresent(6, [this] {
    backend->setKey(pf::KEY_Q, false);
    backend->setKey(pf::KEY_X, false);
  });
  for (int n = 1; n < 150; ++n) atPresent(n, [this, n] { backend->moveMouse(n % 7 - 3, n % 5 - 2); });
  atPresent(40, [this] { backend->setKey(pf::KEY_X, true); });
  atPresent(60, [this] {
    backend->setKey(pf::KEY_W, true);
    backend->setKey(pf::KEY_D, true);
    backend->setKey(pf::KEY_X, false);
  });
  atPresent(120, [this] { backend->setKey(pf::KEY_Q, true); });
  // Abort through the pause menu.
  atPresent(150, [this] {
    backend->releaseAll();
    backend->setKey(pf::KEY_P, true);
    keyInMs(30, pf::KEY_P, false);
    tapInMs(100, pf::KEY_DOWN);
    tapInMs(200, pf::KEY_RETURN);
  });

  dv::playRecordedGame(*game);
  const std::vector<std::string> recorded = takeFrames();
  ASSERT_EQ(recorded.size(), 151u);

  dv::Replay replay;
  std::string error;
  ASSERT_TRUE(dv::loadReplayFile(dv::replayFolder() / dv::LAST_REPLAY_NAME, replay, error)) << error;
  EXPECT_TRUE(replay.start == leftovers) << "the replay starts where the game did";
  EXPECT_EQ(replay.end, dv::ReplayEnd::Aborted);
  EXPECT_EQ(replay.frames.size(), 151u);
  EXPECT_FALSE(fs::exists(dv::replayFolder() / dv::bestReplayName(dv::MODE_HARD)));

  // The leftovers acted on the first frames: Q did not switch the view back,
  // X threw nothing, Space jumped from the ground, and the running cooldown
  // held the first shot until the fourth frame.
  EXPECT_NE(recorded[0].find("view -1 "), std::string::npos) << recorded[0];
  EXPECT_EQ(recorded[0].find(" bomb"), std::string::npos) << recorded[0];
  EXPECT_NE(recorded[0].find("cloud4@7"), std::string::npos) << recorded[0];
  EXPECT_NE(recorded[0].find(" jump 61 "), std::string::npos) << recorded[0];  // 120 - 60 + 1
  EXPECT_EQ(recorded[2].find(" shot"), std::string::npos) << recorded[2];
  EXPECT_NE(recorded[3].find(" shot"), std::string::npos) << recorded[3];

  // Something else in place when the replay is watched.
  pf::seedRandom(1);
  dv::resetViewLatch();
  dv::bombLatch = false;
  dv::fireCooldown = 0;
  dv::shootSoundTimer = 0;
  dv::setMineBurstCounter(0);
  dv::setMissileExplosionCounter(0);
  tank->groundHit.hit = 0;
  tank->mouseSensitivity = 0.2f;
  tank->viewMode = 1;
  for (dv::PlayerBomb& b : tank->bombs) b.exploding = false;
  pools->enemies.resize(40);
  game->mode = dv::MODE_EASY;
  const dv::RunState before = dv::captureRunState();

  const dv::PlaybackResult result = dv::playReplay(*game, replay, {});
  EXPECT_EQ(takeFrames(), recorded);
  EXPECT_TRUE(dv::endsAsRecorded(replay, result));
  EXPECT_FALSE(result.running);

  dv::RunState after = dv::captureRunState();
  after.presents = before.presents;
  EXPECT_TRUE(after == before) << "watching a replay leaves the run as it was";
  EXPECT_EQ(game->mode, dv::MODE_EASY);
}

// A replay holds the game's key codes: recorded after the key map, played
// back past it. Put in place, they answer until the devices are read again.
TEST_F(ReplaySession, HeldInputIsTheGamesCodesWhateverTheKeyMap) {
  pf::remapKey(pf::KEY_W, 0);           // W feeds nothing
  pf::remapKey(0x17, pf::KEY_W);        // I feeds forward
  backend->setKey(pf::KEY_W, true);
  backend->setKey(0x17, true);
  pf::pumpMessages();
  const pf::HeldInput read = pf::heldInput();
  EXPECT_TRUE(read.keys[pf::KEY_W]);
  EXPECT_FALSE(read.keys[0x17]);
  for (size_t k = 0; k < read.keys.size(); ++k) EXPECT_EQ(read.keys[k], pf::keyHeld(int(k))) << k;

  pf::HeldInput put;
  put.keys[pf::KEY_Q] = true;           // the view, whatever key feeds it here
  put.mouseX = 330;
  pf::setHeldInput(put);
  EXPECT_TRUE(pf::keyHeld(pf::KEY_Q));
  EXPECT_FALSE(pf::keyHeld(pf::KEY_W)) << "the held I no longer counts";
  int x = 0, y = 0;
  pf::mousePosition(x, y);
  EXPECT_EQ(x, 330);
  pf::pumpMessages();
  EXPECT_FALSE(pf::keyHeld(pf::KEY_Q));
  EXPECT_TRUE(pf::keyHeld(pf::KEY_W)) << "the devices again, through the key map";
  pf::resetKeyMap();
}

}  // namespace
}  // namespace dvtest
