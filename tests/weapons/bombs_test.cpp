// The tank's bombs: the throw, the proximity fuse, the blast and the cloud.
#include <algorithm>
#include <string>

#include "platform/core/audio/sound_store.h"
#include "player/bombs.h"
#include "weapon_fixture.h"

namespace weapons_test {
namespace {

using pf::Vec3;

class Bombs : public WeaponTest {
 protected:
  int thrown() const {
    int n = 0;
    for (const dv::PlayerBomb& b : tank->bombs) n += b.flying || b.exploding ? 1 : 0;
    return n;
  }
  // A bomb record put at `at` in flight along `velocity`.
  dv::PlayerBomb& bombAt(Vec3 at, Vec3 velocity = {50, 0, 0}) {
    dv::PlayerBomb& b = tank->bombs[0];
    b.position = at;
    b.velocity = velocity;
    b.flying = true;
    return b;
  }
};

// Held input per frame ('X' key, 'R' right mouse button, '.' nothing), the
// charge before the first frame and after each, and the frames that throw.
struct Throws {
  const char* name;
  int charge;
  std::string input;
  std::vector<int> charges;
  std::string throws;
};

TEST_F(Bombs, OneThrowPerPressAndOneHundredChargeEach) {
  const Throws cases[] = {
      {"three throws from a full gauge", 300, "X.R.X.X", {200, 201, 102, 103, 4, 5, 6}, "T.T.T.."},
      {"holding throws once", 300, "XXXX", {200, 201, 202, 203}, "T..."},
      // The gauge refills while held, but that press was already used up.
      {"a press short of charge is used up", 97, "XXXXX.X", {98, 99, 100, 101, 102, 103, 4}, "......T"},
  };
  for (const Throws& c : cases) {
    SCOPED_TRACE(c.name);
    tank->resetForGame();
    placeTank({0, TANK_Y, 0});
    dv::resetBombLatch();
    tank->bombCharge = c.charge;
    std::string throws;
    std::vector<int> charges;
    for (char in : c.input) {
      hold(pf::KEY_X, in == 'X');
      buttons(in == 'R' ? pf::MOUSE_RIGHT : 0);
      const int before = thrown();
      frame();
      throws += thrown() == before + 1 ? 'T' : '.';
      charges.push_back(tank->bombCharge);
      if (throws.back() == 'T') {
        EXPECT_EQ(soundStarts("sound/bomb.mp3"), 1);
      }
    }
    EXPECT_EQ(throws, c.throws);
    EXPECT_EQ(charges, c.charges);
  }
}

TEST_F(Bombs, ThrowsTheLowestFreeRecordFromBelowTheTankAlongTheAim) {
  tank->bombCharge = 300;
  tank->bombs[0].exploding = true;  // a cloud still showing keeps its record
  tank->bombs[0].position = {0, 0, 90000};
  tank->bombs[1].flying = true;
  tank->bombs[1].position = {0, 0, -90000};
  tank->position = {10, 20, 30};
  tank->aimDir = {0, 0, 2};
  hold(pf::KEY_X);
  pf::pumpMessages();
  dv::updateBombInput(*tank);
  const dv::PlayerBomb& b = tank->bombs[2];
  ASSERT_TRUE(b.flying);
  EXPECT_EQ(b.position, (Vec3{10, -10, 30}));
  EXPECT_EQ(b.velocity, (Vec3{0, 0, 50}));
  EXPECT_EQ(tank->bombCharge, 200);
}

TEST_F(Bombs, TheLastRecordIsNeverThrown) {
  for (int i = 0; i < 29; ++i) {
    tank->bombs[size_t(i)].exploding = true;
    tank->bombs[size_t(i)].position = {0, 0, 90000};
  }
  tank->bombCharge = 300;
  hold(pf::KEY_X);
  pf::pumpMessages();
  dv::updateBombInput(*tank);
  EXPECT_FALSE(tank->bombs[29].flying);
  EXPECT_EQ(tank->bombCharge, 300);  // nothing thrown, nothing spent
  EXPECT_TRUE(dv::bombLatch);        // ... and the press is used up

  tank->bombs[17].exploding = false;
  hold(pf::KEY_X, false);
  pf::pumpMessages();
  dv::updateBombInput(*tank);
  hold(pf::KEY_X);
  pf::pumpMessages();
  dv::updateBombInput(*tank);
  EXPECT_TRUE(tank->bombs[17].flying);
  EXPECT_FALSE(tank->bombs[29].flying);
}

TEST_F(Bombs, BlastReachesCentresWithin700AndModelSurfaces) {
  // The blast centre is (0, 100, 0). Oranges (10000 hp) are tested by their
  // centre only; missile tanks (15 hp) also by their model, a box reaching
  // 40 from the centre along x.
  struct Case {
    const char* name;
    int type;
    float x;
    int hpBefore;  // 0: the type's own
    int hpAfter;
    int state;
    int32_t score;
  };
  const Case cases[] = {
      {"centre at 699", 4, 699, 0, 9990, dv::STATE_ALERTED, 0},
      {"centre at 700", 4, 700, 0, 10000, dv::STATE_IDLE, 0},
      {"model surface at 660", 3, 700, 0, 5, dv::STATE_ALERTED, 0},
      {"model surface at 720", 3, 760, 0, 15, dv::STATE_IDLE, 0},
      {"centre reached, model-tested", 3, -699, 0, 5, dv::STATE_ALERTED, 0},
      {"gas apple dies from any centre blast", 2, 650, 0, 0, dv::STATE_DEAD, 200},
      {"gas apple beyond reach", 2, 701, 0, 120, dv::STATE_IDLE, 0},
      {"surface blast kills at 10 hp", 3, 700, 10, 0, dv::STATE_DEAD, 300},
      {"chaser dies from one blast", 1, 300, 0, 0, dv::STATE_DEAD, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.enemies.clear();
    tank->score = 0;
    const int e = addEnemy(c.type, {c.x, 100, 0});
    if (c.hpBefore != 0) enemy(e).hp = c.hpBefore;
    dv::PlayerBomb& b = bombAt({0, 100, 0});
    dv::blast(b);
    EXPECT_EQ(enemy(e).hp, c.hpAfter);
    EXPECT_EQ(enemy(e).state, c.state);
    // -1: the chaser's variant decides its worth.
    EXPECT_EQ(tank->score, c.score < 0 ? enemy(e).scoreValue : c.score);
  }
}

TEST_F(Bombs, ProximityFuseListensOnlyToTheNearestSoFar) {
  // The bomb steps from x 0 to 50 at y 100. Oranges have radius 100, so the
  // fuse reaches 150 from the step. Index 1 is met first in the pass.
  struct Case {
    const char* name;
    float firstZ;   // the orange met first (radius 100)
    float secondZ;  // the orange met second, with radius 500
    bool goesOff;
  };
  const Case cases[] = {
      {"within the fuse", 149, 90000, true},
      {"just outside it", 151, 90000, false},
      {"a wide enemy farther than the best so far", 400, 450, false},
      {"a wide enemy nearer than the best so far", 400, 350, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.enemies.clear();
    const int second = addEnemy(4, {25, 100, c.secondZ});
    enemy(second).radius = 500;
    addEnemy(4, {25, 100, c.firstZ});
    dv::PlayerBomb& b = bombAt({0, 100, 0});
    b.exploding = false;
    dv::updateFlight(b);
    EXPECT_EQ(b.exploding, c.goesOff);
    EXPECT_EQ(b.flying, !c.goesOff);
    EXPECT_EQ(b.position, (Vec3{50, 100, 0}));
  }
}

TEST_F(Bombs, ModelCrossedByTheStepSetsItOff) {
  const int tankEnemy = addEnemy(3, {90, 100, 0});  // box from x 50: crossed at the step's end
  dv::PlayerBomb& b = bombAt({0, 100, 0}, {60, 0, 0});
  dv::updateFlight(b);
  EXPECT_TRUE(b.exploding);
  EXPECT_FALSE(b.flying);
  EXPECT_EQ(enemy(tankEnemy).hp, 5);
}

TEST_F(Bombs, BlastCentreIsTheStartOfTheLastStepAndTheCloudTheImpact) {
  useStage("wall", join({floorAt(0), wallAtX(1000)}));
  // From x 960 the step is cut at the wall, 40 on. An orange 661 from the
  // step's start (and 701 from the impact) is reached.
  const int near = addEnemy(4, {299, 100, 0});
  const int far = addEnemy(4, {259, 100, 0});
  dv::PlayerBomb& b = bombAt({960, 100, 0});
  dv::updateFlight(b);
  EXPECT_TRUE(b.exploding);
  EXPECT_FALSE(b.flying);
  EXPECT_EQ(b.position, (Vec3{1000, 100, 0}));
  EXPECT_EQ(enemy(near).hp, 9990);
  EXPECT_EQ(enemy(far).hp, 10000);
}

TEST(BlastVolume, FallsWithDistanceAndIsCappedAt255) {
  const struct {
    float d;
    int volume;
  } cases[] = {{0, 255}, {1500, 255}, {1530, 254}, {3000, 205}, {5000, 138}};
  for (const auto& c : cases) EXPECT_EQ(dv::blastVolume(c.d), c.volume) << c.d;
}

class Cloud : public Bombs {
 protected:
  dv::PlayerBomb& explodingAt(Vec3 at) {
    dv::PlayerBomb& b = tank->bombs[3];
    b.position = at;
    b.exploding = true;
    b.cloudFrame = 0;
    return b;
  }
  // Model draws since the last present, by handle.
  std::vector<int> drawnModels() const {
    std::vector<int> out;
    for (const pf::DrawRecord& r : hb->frame())
      if (r.kind == pf::DrawRecord::Kind::Model) out.push_back(r.handle);
    return out;
  }
};

TEST_F(Cloud, SeventeenFramesOfTheSecondToEighteenthModelAtTheBomb) {
  dv::PlayerBomb& b = explodingAt({1000, 100, 0});
  for (int f = 1; f <= 17; ++f) {
    pf::present();
    dv::drawExplosion(b);
    EXPECT_EQ(drawnModels(), (std::vector<int>{b.cloudModels[size_t(f)]})) << f;
    EXPECT_EQ(pf::modelPosition(b.cloudModels[size_t(f)]), b.position);
    EXPECT_EQ(b.exploding, f < 17);
    EXPECT_EQ(b.cloudFrame, f < 17 ? f : 0);
  }
}

TEST_F(Cloud, BlastSoundPlaysTwiceAtTwoVolumes) {
  ASSERT_GE(dv::bombBlastSound, 0);
  struct Case {
    float d;
    int loud;
  };
  for (const Case& c : {Case{0, 255}, Case{1500, 255}, Case{5000, 138}}) {
    SCOPED_TRACE(c.d);
    pf::stopSound(dv::bombBlastSound);
    pf::present();
    dv::PlayerBomb& b = explodingAt(tank->position + Vec3{0, 0, c.d});
    dv::drawExplosion(b);
    const auto& sounds = hb->soundsSincePresent();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound/bombexp.mp3"), 2);
    EXPECT_EQ(runningGains(dv::bombBlastSound), (std::vector<float>{pf::volumeGain(c.loud), pf::volumeGain(5)}));
    // Only the first cloud frame plays.
    pf::present();
    dv::drawExplosion(b);
    EXPECT_TRUE(hb->soundsSincePresent().empty());
  }
}

TEST_F(Cloud, WaitsSilentAndUnseenBeyond5000FromTheTank) {
  dv::PlayerBomb& b = explodingAt(tank->position + Vec3{6000, 0, 0});
  for (int f = 0; f < 3; ++f) {
    pf::present();
    dv::drawExplosion(b);
    EXPECT_TRUE(drawnModels().empty());
    EXPECT_TRUE(hb->soundsSincePresent().empty());
    EXPECT_EQ(b.cloudFrame, 0);
    EXPECT_TRUE(b.exploding);
  }
  tank->position.x += 1000;  // now 5000 away
  pf::present();
  dv::drawExplosion(b);
  EXPECT_EQ(b.cloudFrame, 1);
  EXPECT_EQ(hb->soundsSincePresent().size(), 2u);
}

TEST_F(Bombs, ThrownAtAWallItBurstsAndItsCloudRunsInTheDraw) {
  useStage("wall", join({floorAt(0), wallAtX(480)}));
  tank->bombCharge = 300;
  hold(pf::KEY_X);
  // From x 0 at 50 per frame the bomb meets the wall in its tenth step.
  int burstFrame = 0;
  for (int f = 1; f <= 12 && burstFrame == 0; ++f) {
    frame();
    if (tank->bombs[0].exploding) burstFrame = f;
    if (burstFrame == 0) {
      EXPECT_EQ(modelDraws(tank->bombs[0].shellModel), 1) << f;
    }
  }
  EXPECT_EQ(burstFrame, 10);
  EXPECT_EQ(tank->bombs[0].cloudFrame, 1);  // the first cloud frame was drawn
  EXPECT_EQ(soundStarts("sound/bombexp.mp3"), 2);
  for (int f = 2; f <= 17; ++f) frame();
  EXPECT_FALSE(tank->bombs[0].exploding);
  EXPECT_FALSE(tank->bombs[0].flying);
}

}  // namespace
}  // namespace weapons_test
