// The tank's gun: cadence, firing sound, launch, flight and the choice of the
// enemy a shot reaches.
#include <algorithm>
#include <string>

#include "items/item_pool.h"
#include "player/shots.h"
#include "weapon_fixture.h"

namespace weapons_test {
namespace {

using pf::Vec3;

class Shots : public WeaponTest {};

// Held input per frame ('Z' key, 'M' left mouse button, '.' nothing) and the
// frames on which a shot leaves ('F').
struct Cadence {
  const char* name;
  int rapidFireFrames;
  std::string input;
  std::string shots;
  int rapidLeft;
};

TEST_F(Shots, CadenceOfHeldFireAndRapidFire) {
  const Cadence cases[] = {
      {"every sixth held frame", 0, "ZZZZZZZZZZZZZZ", "F.....F.....F.", 0},
      {"mouse button fires too", 0, "MMMMMMM", "F.....F", 0},
      {"a release restarts the burst", 0, "ZZZ.ZZ", "F...F.", 0},
      {"rapid fire: every frame", 3, "ZZZZZZZZZ", "FFF.....F", 0},
      {"rapid fire runs down only while held", 3, "ZZ...ZZZZZZZ", "FF...F.....F", 0},
      {"rapid fire waits unheld", 10, "ZZ....", "FF....", 8},
  };
  for (const Cadence& c : cases) {
    SCOPED_TRACE(c.name);
    tank->resetForGame();
    placeTank({0, TANK_Y, 0});
    dv::resetFireInput();
    tank->rapidFireFrames = c.rapidFireFrames;
    std::string fired;
    for (char in : c.input) {
      hold(pf::KEY_Z, in == 'Z');
      buttons(in == 'M' ? pf::MOUSE_LEFT : 0);
      const int before = shotsInFlight();
      frame();
      fired += shotsInFlight() == before + 1 ? 'F' : '.';
    }
    EXPECT_EQ(fired, c.shots);
    EXPECT_EQ(tank->rapidFireFrames, c.rapidLeft);
  }
}

TEST_F(Shots, FiringSoundRestartsEvery111HeldFramesAndStopsOnRelease) {
  ASSERT_GE(tank->shootSound, 0);
  std::vector<int> starts;
  hold(pf::KEY_Z);
  for (int f = 1; f <= 223; ++f) {
    frame();
    if (soundStarts("sound/shoot.mp3") > 0) starts.push_back(f);
    // The tone is much shorter than 111 frames: it keeps looping.
    ASSERT_TRUE(pf::soundPlaying(tank->shootSound)) << f;
  }
  EXPECT_EQ(starts, (std::vector<int>{1, 111, 222}));
  hold(pf::KEY_Z, false);
  frame();
  EXPECT_FALSE(pf::soundPlaying(tank->shootSound));
  EXPECT_EQ(dv::shootSoundTimer, 0);
  EXPECT_EQ(dv::fireCooldown, 0);
}

TEST_F(Shots, MuzzleIsThirtyLowerInTheThirdPersonView) {
  // A raised aim (as in the first-person view) so that only y tells them apart.
  const Vec3 aim = pf::normalize(Vec3{0.6f, 0.2f, -0.8f});
  for (int viewMode : {1, -1}) {
    SCOPED_TRACE(viewMode);
    for (dv::PlayerShot& s : tank->shots) s.active = false;
    tank->viewMode = viewMode;
    tank->position = {100, 200, 300};
    tank->aimDir = aim;
    hold(pf::KEY_Z);
    pf::pumpMessages();
    dv::resetFireInput();
    dv::updateFireInput(*tank);

    // The free record with the highest index goes first.
    const dv::PlayerShot& shot = tank->shots.back();
    ASSERT_TRUE(shot.active);
    const Vec3 muzzle = tank->position + 50.0f * aim;
    const float drop = viewMode == 1 ? 30.0f : 0.0f;
    EXPECT_EQ(shot.position, (Vec3{muzzle.x, muzzle.y - drop, muzzle.z}));
    EXPECT_EQ(shot.direction, pf::normalize(aim));
    EXPECT_EQ(shot.velocity, pf::normalize(aim) * 65.0f);
    // The shared model's +X axis points along the horizontal flight.
    const Vec3 modelX = pf::transformDirection({1, 0, 0}, pf::modelMatrix(shot.model));
    EXPECT_NEAR(modelX.x, 0.6f, 1e-5f);
    EXPECT_NEAR(modelX.y, 0.0f, 1e-5f);
    EXPECT_NEAR(modelX.z, -0.8f, 1e-5f);
  }
}

TEST_F(Shots, AllShotsInFlightMeanNoFire) {
  for (dv::PlayerShot& s : tank->shots) s.active = true;
  hold(pf::KEY_Z);
  pf::pumpMessages();
  dv::updateFireInput(*tank);
  for (const dv::PlayerShot& s : tank->shots) EXPECT_TRUE(s.active);
  EXPECT_EQ(dv::fireCooldown, 1);
}

class ShotFlight : public WeaponTest {
 protected:
  // A shot launched from `from` along `dir` (first-person view: no drop).
  dv::PlayerShot& launch(Vec3 from, Vec3 dir) {
    dv::PlayerShot& shot = tank->shots.back();
    dv::fire(shot, -1, from, dir);
    return shot;
  }
  // A gas apple whose one hit sphere (radius 64, 73 above its position) is
  // centred at `sphereCentre`.
  int apple(Vec3 sphereCentre) {
    const int i = addEnemy(2, {sphereCentre.x, sphereCentre.y - 73.0f, sphereCentre.z});
    EXPECT_EQ(enemy(i).hitSpheres.at(0).center, sphereCentre);
    return i;
  }
};

TEST_F(ShotFlight, AWallEndsTheStepAndHidesWhatIsBehindIt) {
  struct Case {
    const char* name;
    bool wall;
    float appleX;
    bool hit;
    bool activeAfter;
    float xAfter;
  };
  // The shot steps from x 960 towards 1025; the wall stands at x 1000.
  const Case cases[] = {
      {"enemy before the wall", true, 990, true, false, 1000},
      {"enemy behind the wall", true, 1080, false, false, 1000},
      {"same enemy, no wall", false, 1080, true, false, 1025},
      {"nothing reached", false, 2000, false, true, 1025},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.enemies.clear();
    useStage(c.wall ? "wall" : "open", c.wall ? join({floorAt(0), wallAtX(1000)}) : floorAt(0));
    const int a = apple({c.appleX, 100, 0});
    dv::PlayerShot& shot = launch({960, 100, 0}, {1, 0, 0});
    dv::updateFlight(shot);
    EXPECT_EQ(enemy(a).hp, c.hit ? 119 : 120);
    EXPECT_EQ(enemy(a).state, c.hit ? dv::STATE_ALERTED : dv::STATE_IDLE);
    EXPECT_EQ(shot.active, c.activeAfter);
    EXPECT_FLOAT_EQ(shot.position.x, c.xAfter);
  }
}

TEST_F(ShotFlight, OnlyTheDistanceAlongXCutsEnemiesOff) {
  // The shot flies along +Z; the hit sphere lies on its path, while the
  // record's own position is put elsewhere.
  struct Case {
    Vec3 position;
    bool hit;
  };
  const Case cases[] = {
      {{3000, 0, 0}, true}, {{-3000, 0, 0}, true}, {{3001, 0, 0}, false},
      {{-3001, 0, 0}, false}, {{0, 0, 90000}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position.x);
    world.enemies.clear();
    const int a = apple({0, 100, 30});
    enemy(a).position = c.position;
    dv::PlayerShot& shot = launch({0, 100, 0}, {0, 0, 1});
    dv::hitEnemies(shot, {0, 100, 65});
    EXPECT_EQ(enemy(a).hp, c.hit ? 119 : 120);
    EXPECT_EQ(shot.active, !c.hit);
  }
}

TEST_F(ShotFlight, AModelHitTakesOverAnyNearerSphereMetBefore) {
  // Pool walked from the last record: apple B (index 2) first, then the
  // chaser C whose model the step crosses 20 units ahead, then apple A.
  // The shot steps from x 0 to 65 at y 100.
  struct Case {
    const char* name;
    float sphereGapA;  // A's sphere surface from the step; far when 1000
    int target;        // 0 A, 1 C
  };
  const Case cases[] = {
      {"B overlaps the step, C's model still wins", 1000, 1},
      {"A after C, nearer than C's model hit", 15, 0},
      {"A after C, farther than C's model hit", 25, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.enemies.clear();
    const int a = apple({30, 100, 64 + c.sphereGapA});
    const int chaser = addEnemy(1, {60, 50, 0});  // its box spans x 20..100, y 0..160
    const int b = apple({30, 100, 34});           // sphere surface 30 inside the step
    dv::PlayerShot& shot = launch({0, 100, 0}, {1, 0, 0});
    dv::hitEnemies(shot, {65, 100, 0});
    EXPECT_EQ(enemy(b).hp, 120);
    EXPECT_EQ(enemy(chaser).hp, c.target == 1 ? 1 : 2);
    EXPECT_EQ(enemy(a).hp, c.target == 0 ? 119 : 120);
    EXPECT_FALSE(shot.active);
  }
}

TEST_F(ShotFlight, DeadAndInactiveEnemiesAreNotTargets) {
  const int dead = apple({30, 100, 0});
  enemy(dead).state = dv::STATE_DEAD;
  const int off = apple({40, 100, 0});
  enemy(off).active = false;
  dv::PlayerShot& shot = launch({0, 100, 0}, {1, 0, 0});
  dv::updateFlight(shot);
  EXPECT_TRUE(shot.active);
  EXPECT_EQ(enemy(dead).hp, 120);
  EXPECT_EQ(enemy(off).hp, 120);
}

TEST_F(ShotFlight, AHitPlaysTheHitSoundOnce) {
  apple({30, 100, 0});
  apple({40, 100, 0});  // two in reach: still one target
  dv::PlayerShot& shot = launch({0, 100, 0}, {1, 0, 0});
  dv::updateFlight(shot);
  const auto& sounds = hb->soundsSincePresent();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound/hit.mp3"), 1);
}

// The whole road of a kill over real frames: the chaser runs at the tank,
// the gun takes its two hit points, the kill credits its score in the tank's
// update, and the next enemy pass plays its death and drops its loot.
class ChaserKill : public WeaponTest {
 protected:
  struct Outcome {
    bool killed = false;
    bool dropped = false;
  };
  Outcome run(uint32_t seed) {
    Outcome out;
    pf::seedRandom(seed);
    world.enemies.clear();
    for (dv::Item& item : world.items) item.active = false;
    tank->resetForGame();
    placeTank({0, TANK_Y, 0});
    dv::resetFireInput();
    const int c = addEnemy(1, {700, 50, 0});
    enemy(c).velocity = {-float(enemy(c).speed), 0, 0};  // already running at the tank
    const int32_t worth = enemy(c).scoreValue;
    hold(pf::KEY_Z);
    int hits = 0;
    for (int f = 0; f < 40 && enemy(c).state != dv::STATE_DEAD; ++f) {
      const int hp = enemy(c).hp;
      frame();
      hits += hp - enemy(c).hp;
      if (enemy(c).state != dv::STATE_DEAD) {
        EXPECT_EQ(tank->score, 0);
      }
    }
    if (enemy(c).state != dv::STATE_DEAD) return out;
    out.killed = true;
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(tank->score, worth);
    EXPECT_TRUE(enemy(c).active);  // switched off by its own next update
    hold(pf::KEY_Z, false);
    frame();
    EXPECT_FALSE(enemy(c).active);
    EXPECT_EQ(soundStarts("sound/death.mp3"), 1);
    EXPECT_EQ(tank->score, worth);
    for (size_t i = 0; i < world.items.size(); ++i) {
      const dv::Item& item = world.items[i];
      if (!item.active) continue;
      EXPECT_FALSE(out.dropped) << "a second item";
      out.dropped = true;
      EXPECT_TRUE(item.kind == dv::ITEM_SCORE_L || item.kind == dv::ITEM_SMALL_HP ||
                  item.kind == dv::ITEM_SMALL_CHARGE)
          << item.kind;
      EXPECT_EQ(item.position, enemy(c).position + (Vec3{0, 30, 0}));
      EXPECT_EQ(item.lifeTimer, 1500 - 1);  // updated in the pass that dropped it
    }
    return out;
  }
};

TEST_F(ChaserKill, TwoShotsKillCreditAndDropInTheNextPass) {
  // A chaser drops nothing on 6 rolls of 20; over a few seeds some drop.
  int drops = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    const Outcome o = run(seed);
    EXPECT_TRUE(o.killed);
    drops += o.dropped ? 1 : 0;
  }
  EXPECT_GT(drops, 0);
}

TEST_F(Shots, ScoreLockTakesBackKillsButNotItems) {
  struct Case {
    int lock;
    int32_t score;
    int lockAfter;
  };
  const Case cases[] = {{0, 200 + 500, 0}, {5, 500, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lock);
    world.enemies.clear();
    tank->resetForGame();
    placeTank({0, TANK_Y, 0});
    dv::resetFireInput();
    tank->scoreLockFrames = c.lock;
    // An alerted gas apple on its last point right in front of the muzzle
    // (an idle one would burst harmlessly as the tank is so near)...
    const int a = addEnemy(2, {100, 73, 0});
    enemy(a).state = dv::STATE_ALERTED;
    enemy(a).hp = 1;
    // ... and a score token under the tank, picked up in the enemy pass.
    dv::spawnItem(world, dv::ITEM_SCORE_L, 0, TANK_Y - 30, 0);
    hold(pf::KEY_Z);
    frame();
    EXPECT_EQ(enemy(a).state, dv::STATE_DEAD);
    EXPECT_EQ(tank->score, c.score);
    EXPECT_EQ(tank->scoreLockFrames, c.lockAfter);
  }
}

}  // namespace
}  // namespace weapons_test
