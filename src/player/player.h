// The player's tank: one long-lived object, reset at the start of every game.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "player/player_bomb.h"
#include "player/player_shot.h"

namespace dv {

struct Player {
  pf::Vec3 aimBase;              // (aimLength, 0, 0), rotated into aimDir
  int32_t aimLength = 1;
  float yaw = 0.0f;              // aim angle about +Y
  float pitch = 0.0f;            // aim elevation
  int32_t bombCharge = 0;        // 0..300, a bomb costs 100
  pf::Vec3 aimDir;               // unit aim direction
  pf::Vec3 heading;              // last velocity longer than 1: the hull's facing
  float mouseSensitivity = 0.2f; // degrees per pixel; title option
  std::vector<PlayerShot> shots;
  std::vector<PlayerBomb> bombs;
  pf::Vec3 position;             // centre of the collision sphere
  pf::Vec3 prevPosition;         // position before this frame's vertical step
  pf::Vec3 contactPush;          // written by the body-contact pass
  int32_t bodyModel = -1;
  int32_t headModel = -1;
  int32_t speed = 25;
  float verticalSpeed = 0.0f;
  int32_t slideCount = 0;
  int32_t shootSound = -1;
  int32_t wheelSound = -1;
  int32_t bombSound = -1;
  pf::Vec3 moveAttempt;
  std::vector<pf::SphereHit> wallHits;  // result of the last sphere test
  pf::CollisionHit groundHit;
  pf::CollisionHit ceilingHit;
  int32_t bodyRadius = 100;
  int32_t rideHeight = 105;      // body centre above the models' origin
  int32_t viewMode = 1;          // 1 third person, -1 first person
  int32_t jumpEnergy = 0;        // 0..120
  int32_t hp = 100;
  int32_t score = 0;
  int32_t invulnerableTimer = 0;
  int32_t rapidFireFrames = 0;
  int32_t scoreLockFrames = 0;
  int32_t scoreSnapshot = 0;
  pf::Vec3 velocity;             // y always 0

  Player();                      // loads the tank's models and sounds, builds both pools
  Player(const Player&) = delete;  // shots and bombs hold the address of score
  Player& operator=(const Player&) = delete;

  void resetForGame();
  void update();
  void draw();
};

// Program-wide sound of a shot hitting an enemy; loaded by the first Player.
extern int32_t hitSound;

}  // namespace dv
