// Moving through the stage, sliding along walls, gravity and the random
// horizontal directions.
#include <cmath>
#include <map>

#include "enemies/enemy_factory.h"
#include "enemies/enemy_movement.h"
#include "enemy_fixture.h"

namespace {

using dv::Enemy;
using pf::Vec3;

class EnemyMovement : public fixtures::GameWorld {
 protected:
  // Returns an active record that is not added to the world; the movement calls act on the copy
  // alone.
  Enemy enemyAt(int type, Vec3 position) {
    Enemy e = dv::makeEnemy(type, position);
    e.active = true;
    return e;
  }
};

// A floor at y = 0 and a wall at x = 500 facing -X.
int floorAndWall() {
  fixtures::StageBuilder b;
  b.floor(0, 5000);
  // A facing of -1 gives the wall a -X normal, so enemies on the negative side run into it.
  b.wallX(500, -5000, 5000, 0, 1000, -1);
  return b.load("floor_and_wall");
}

TEST_F(EnemyMovement, FixtureStageReportsItsNormals) {
  game().stageModel = floorAndWall();
  // The sphere reaches from y -10 to 70, so it touches the floor. The second sphere reaches x 520,
  // past the wall at 500. Both checks confirm the file's Z flip still yields the requested
  // normals.
  const auto floorHits = pf::sphereTest(game().stageModel, 0, {0, 30, 0}, 40);
  ASSERT_FALSE(floorHits.empty());
  EXPECT_NEAR(floorHits[0].normal.y, 1.0f, 1e-6f);
  const auto wallHits = pf::sphereTest(game().stageModel, 0, {480, 500, 0}, 40);
  ASSERT_FALSE(wallHits.empty());
  EXPECT_NEAR(wallHits[0].normal.x, -1.0f, 1e-6f);
}

TEST_F(EnemyMovement, FreeMoveMovesByExactlyTheMove) {
  game().stageModel = floorAndWall();
  Enemy e = enemyAt(1, {0, 200, 0});
  const Vec3 move{7.25f, 0.5f, -3.125f};
  dv::moveWithCollision(e, move);
  // At height 200 nothing is touched, so the move is applied exactly and the state stays idle.
  EXPECT_TRUE(e.position == (Vec3{0, 200, 0} + move));
  EXPECT_EQ(e.state, dv::STATE_IDLE);
}

TEST_F(EnemyMovement, WallSlideKeepsTheMoveAlongTheWall) {
  game().stageModel = floorAndWall();
  struct Case {
    int type;
    bool activeAfter;
  };
  // An orange is switched off by the wall even though it slides on.
  for (const Case& c : {Case{1, true}, Case{4, false}}) {
    Enemy e = enemyAt(c.type, {0, 300, 0});
    // Twenty short of the wall, an 80 move along X is blocked while the 30 along Z slides through
    // unchanged.
    const float x = 500.0f - float(e.radius) - 20.0f;  // 20 short of the wall
    e.position.x = x;
    dv::moveWithCollision(e, {80, 0, 30});
    EXPECT_NEAR(e.position.x, x, 1e-4f) << "type " << c.type;
    EXPECT_NEAR(e.position.z, 30.0f, 1e-4f) << "type " << c.type;
    EXPECT_EQ(e.position.y, 300.0f);
    EXPECT_EQ(e.active, c.activeAfter) << "type " << c.type;
    EXPECT_EQ(e.state, dv::STATE_ALERTED) << "type " << c.type;
  }
}

TEST_F(EnemyMovement, StraightIntoAWallStaysPut) {
  game().stageModel = floorAndWall();
  Enemy e = enemyAt(1, {400, 300, 0});
  // A move purely along the wall normal leaves nothing to slide with, so the position does not
  // change.
  dv::moveWithCollision(e, {80, 0, 0});
  EXPECT_TRUE(e.position == (Vec3{400, 300, 0}));
}

TEST_F(EnemyMovement, WallAlertsAnIdleEnemyWithoutAnimationChange) {
  game().stageModel = floorAndWall();
  // With radius 64 at x 400 the sphere reaches 464, so an 80 step reaches the wall. The test
  // checks that only the state changes, not the animation fields.
  Enemy e = enemyAt(2, {400, 300, 0});
  e.animAttachment = 7;
  e.animLength = 1234;
  e.animClock = 90;
  dv::moveWithCollision(e, {80, 0, 30});
  EXPECT_EQ(e.state, dv::STATE_ALERTED);
  EXPECT_EQ(e.animAttachment, 7);
  EXPECT_EQ(e.animLength, 1234);
  EXPECT_EQ(e.animClock, 90);
  // An enemy already past idle keeps its state.
  e.state = dv::STATE_ATTACK;
  dv::moveWithCollision(e, {80, 0, 30});
  EXPECT_EQ(e.state, dv::STATE_ATTACK);
}

TEST_F(EnemyMovement, MoreThanFiveSlideAttemptsAreRefused) {
  // A box so tight around the sphere that every slide still touches a wall.
  fixtures::StageBuilder b;
  // The walls sit 45 either side of the centre in X and Z, so every slide direction still meets a
  // wall.
  b.wallX(45, -500, 500, -500, 500, -1);
  b.wallX(-45, -500, 500, -500, 500, 1);
  b.wallZ(45, -500, 500, -500, 500, -1);
  b.wallZ(-45, -500, 500, -500, 500, 1);
  game().stageModel = b.load("tight_box");
  Enemy e = enemyAt(1, {0, 0, 0});
  dv::moveWithCollision(e, {30, 0, 10});
  // After more than five slide attempts the move is refused and the position is left at the start;
  // slideDepth records the attempts.
  EXPECT_TRUE(e.position == (Vec3{0, 0, 0}));
  EXPECT_GT(e.slideDepth, 5);
}

// Falls from (0, 1000, 0) onto the stage, checking every frame's speed;
// returns the resting height.
float fallAndRest(Enemy& e) {
  // Gravity subtracts 0.8 per frame and clamps at -20. For example, frame 1 gives -0.8, frame 25
  // reaches -20, and later frames stay at -20 until landing zeroes the speed.
  float expectedSpeed = 0;
  int frames = 0;
  while (frames < 200) {
    const float before = e.position.y;
    dv::applyGravity(e);
    ++frames;
    if (e.verticalSpeed == 0.0f) break;
    expectedSpeed = std::max(expectedSpeed - 0.8f, -20.0f);
    EXPECT_FLOAT_EQ(e.verticalSpeed, expectedSpeed) << "frame " << frames;
    EXPECT_LE(e.position.y, before);
  }
  // Landing within the 200-frame cap shows the loop ended on a zero speed, not by timing out.
  EXPECT_LT(frames, 200);
  EXPECT_EQ(e.verticalSpeed, 0.0f);
  // Standing: the ground probe holds it there.
  const float resting = e.position.y;
  // Ten more calls at rest must neither restart the fall nor drift the height by more than 0.001.
  for (int i = 0; i < 10; ++i) dv::applyGravity(e);
  EXPECT_EQ(e.verticalSpeed, 0.0f);
  EXPECT_NEAR(e.position.y, resting, 1e-3f);
  return resting;
}

TEST_F(EnemyMovement, FallFromAThousandLandsAtRest) {
  fixtures::StageBuilder b;
  b.floor(0, 5000);
  game().stageModel = b.load("floor");
  Enemy e = enemyAt(1, {0, 1000, 0});
  // A chaser comes to rest at its height of 50 less 0.01, the same rule the real-table test checks
  // for every type.
  EXPECT_NEAR(fallAndRest(e), 50.0f - 0.01f, 1e-3f);
}

TEST_F(EnemyMovement, EveryTypeLandsOnTheRealTable) {
  const char* table = DORVANE_RUN_DIR "/model/table_BIG.mqo";
  // The real table is generated into the run folder at build time; without it the test is skipped.
  if (!std::filesystem::exists(table)) GTEST_SKIP() << "no generated stage";
  game().stageModel = pf::loadModel(table);
  // The collision setup uses the same arguments as StageBuilder::load.
  pf::setupCollision(game().stageModel, 0, 64, 2, 64);
  for (int type = 1; type <= 6; ++type) {
    Enemy e = enemyAt(type, {0, 1000, 0});
    EXPECT_NEAR(fallAndRest(e), float(e.height) - 0.01f, 1e-3f) << "type " << type;
  }
}

TEST_F(EnemyMovement, RisingIntoACeilingFallsBackSlowly) {
  fixtures::StageBuilder b;
  b.quad({-500, 400, -500}, {500, 400, -500}, {500, 400, 500}, {-500, 400, 500}, {0, -1, 0});
  game().stageModel = b.load("ceiling");
  Enemy e = enemyAt(1, {0, 350, 0});
  e.verticalSpeed = 19;
  dv::applyGravity(e);
  EXPECT_FLOAT_EQ(e.verticalSpeed, -1.6f);
  // The upward 19 is replaced by two frames of gravity, -1.6. The position becomes 40 below the
  // ceiling minus that speed: 400 - 40 - 1.6 = 358.4.
  EXPECT_NEAR(e.position.y, 400.0f - 40.0f - 1.6f, 1e-3f);
}

TEST_F(EnemyMovement, RandomHorizontalOfOneGivesTheEightLatticeDirections) {
  const float d = 1.0f / std::sqrt(2.0f);
  std::map<std::pair<int, int>, int> seen;
  for (int i = 0; i < 2000; ++i) {
    const uint64_t before = draws();
    const Vec3 v = dv::randomHorizontal(1);
    // Draws come in multiples of four per call, with no fixed count.
    EXPECT_EQ((draws() - before) % 4, 0u);
    EXPECT_EQ(v.y, 0.0f);
    // A length of 1 only yields the four axis directions or the four diagonals with both parts at
    // 1/sqrt(2), about 0.7071.
    const bool axis = (std::fabs(v.x) == 1.0f && v.z == 0.0f) || (v.x == 0.0f && std::fabs(v.z) == 1.0f);
    const bool diagonal = std::fabs(std::fabs(v.x) - d) < 1e-6f && std::fabs(std::fabs(v.z) - d) < 1e-6f;
    ASSERT_TRUE(axis || diagonal) << v.x << ", " << v.z;
    // The sign pair of x and z identifies the direction; 2000 tries must reach all eight.
    seen[{v.x > 0.1f ? 1 : v.x < -0.1f ? -1 : 0, v.z > 0.1f ? 1 : v.z < -0.1f ? -1 : 0}]++;
  }
  EXPECT_EQ(seen.size(), 8u);
}

TEST_F(EnemyMovement, RandomHorizontalHasTheRequestedLength) {
  for (int n : {10, 15, 30, 1000, 3500}) {
    for (int i = 0; i < 50; ++i) {
      const Vec3 v = dv::randomHorizontal(n);
      EXPECT_EQ(v.y, 0.0f);
      // The tolerance is relative to n, so 3500 allows 0.0035.
      EXPECT_NEAR(pf::length(v), float(n), float(n) * 1e-6f);
    }
  }
}

TEST_F(EnemyMovement, FaceTowardsPointsLocalMinusZAtThePoint) {
  Enemy e = enemyAt(5, {100, 50, 100});
  fixtures::StageBuilder shape;
  shape.floor(0, 10);
  e.model = pf::loadModel(shape.write("facing_probe").c_str());
  ASSERT_NE(e.model, -1);
  // From (100, 50, 100) the target lies straight along +Z horizontally, so local -Z must map to
  // (0, 0, 1).
  dv::faceTowards(e, {100, 900, 300});  // height is ignored
  Vec3 forward = pf::transformDirection({0, 0, -1}, pf::modelMatrix(e.model));
  EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
  // Straight above: no direction, the facing is kept.
  dv::faceTowards(e, {100, 900, 100});
  forward = pf::transformDirection({0, 0, -1}, pf::modelMatrix(e.model));
  EXPECT_TRUE(pf::isFinite(forward));
  EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
}

}  // namespace
