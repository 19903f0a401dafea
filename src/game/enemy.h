// One enemy of any type. All records live in World::enemies; spawning and
// dying only flip `active` and rewrite fields.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/enemy_weapons.h"
#include "platform/platform.h"

namespace dv {

enum EnemyState : int32_t { STATE_IDLE = 0, STATE_ALERTED = 1, STATE_ATTACK = 2, STATE_DEAD = 4 };

template <size_t N>
constexpr std::array<int32_t, N> noModels() {
  std::array<int32_t, N> a{};
  for (auto& h : a) h = -1;
  return a;
}

struct HitSphere {
  pf::Vec3 center;   // world position, recomputed every frame
  int32_t radius = 0;
  pf::Vec3 offset;   // added to the owner's position
};

struct Enemy {
  int32_t type = 0;              // 1..6
  int32_t model = -1;
  int32_t weaponSound = -1;      // types 3, 5, 6
  pf::Vec3 position;             // centre of the body
  bool active = false;
  int32_t scoreValue = 0;
  int32_t hp = 0;
  int32_t state = STATE_IDLE;
  bool modelHitTest = false;     // weapons test the model's frame 0, else hitSpheres
  bool animated = false;
  int32_t speed = 0;
  int32_t contactDamage = 0;
  float verticalSpeed = 0.0f;
  pf::Vec3 toPlayer;
  int32_t radius = 0;
  int32_t height = 0;            // from position down to the feet
  int32_t alertRadius = 0;
  std::vector<HitSphere> hitSpheres;
  std::vector<Missile> missiles;
  std::vector<Bomb> bombs;
  std::vector<NeedleMine> needles;
  // Scratch of the movement step.
  pf::Vec3 probePosition;
  pf::Vec3 slide;
  int32_t slideDepth = 0;
  pf::Vec3 velocity;
  pf::Vec3 requestedMove;
  std::vector<pf::SphereHit> sphereHits;
  pf::CollisionHit groundHit;
  pf::CollisionHit ceilingHit;
  // Animation.
  int32_t animLength = 0;
  int32_t animClock = 0;
  int32_t animAttachment = 0;
  int32_t animIndex = 0;         // the number of the attached animation, for the trace
  std::array<int32_t, 18> gasModels = noModels<18>();
  int32_t openModel = -1;
  int32_t closedModel = -1;
  int32_t attackTimer = 0;
  int32_t variantModelB = -1;
  int32_t variantModelG = -1;
  int32_t variantModelR = -1;
};

}  // namespace dv
