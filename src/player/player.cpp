// Construction and per-game reset of the tank. Its per-frame behaviour lives
// in the neighbouring files, one concern each.
#include "player/player.h"

namespace dv {

int32_t hitSound = -1;

Player::Player() {
  mouseSensitivity = 0.2f;
  aimLength = 1;

  headModel = pf::loadModel("model/tankhead.mqo");
  bodyModel = pf::loadModel("model/tankbody.mqo");
  pf::setModelScale(headModel, {1.5f, 1.5f, 1.5f});
  pf::setModelScale(bodyModel, {1.5f, 1.5f, 1.5f});

  speed = 25;
  bodyRadius = 100;
  viewMode = 1;
  rideHeight = 105;
  hp = 100;

  shootSound = pf::loadSound("sound/shoot.mp3");
  pf::setSoundVolume(shootSound, 40);
  wheelSound = pf::loadSound("sound/wheel.mp3");
  pf::setSoundVolume(wheelSound, 2);
  pf::setSoundLoopStart(wheelSound, 300);
  bombSound = pf::loadSound("sound/bomb.mp3");
  pf::setSoundVolume(bombSound, 50);
  if (hitSound == -1) {
    hitSound = pf::loadSound("sound/hit.mp3");
    pf::setSoundVolume(hitSound, 5);
  }

  PlayerShot shotTemplate;
  shotTemplate.hitRadius = 10.0f;
  shotTemplate.speed = 65.0f;
  shotTemplate.active = false;
  shotTemplate.model = pf::loadModel("model/MyBullet.mqo");
  shotTemplate.scoreTarget = &score;
  shots.assign(SHOT_POOL_SIZE, shotTemplate);

  bombs.assign(BOMB_POOL_SIZE, makeBombTemplate(&score));
}

void Player::resetForGame() {
  score = 0;
  bombCharge = 0;
  rapidFireFrames = 0;
  scoreLockFrames = 0;
  scoreSnapshot = 0;
  invulnerableTimer = 0;
  // A bomb whose cloud is still showing keeps it through the reset.
  for (PlayerBomb& b : bombs) b.flying = false;
  for (PlayerShot& s : shots) s.active = false;
  velocity = {1, 0, 0};
  hp = 100;
  aimBase = {float(aimLength), 0, 0};
  yaw = 2.3561945f;
  pitch = 0.0f;
  jumpEnergy = 120;
  aimDir = pf::normalize(pf::Vec3{5, 0, 0}) * float(aimLength);
  heading = aimDir;
  contactPush = {0, 0, 0};
  verticalSpeed = 0.0f;
  position = {3000, 200, 3000};
  prevPosition = position;
  speed = 25;
  // Written before it is read, so play is the same; cleared, a game's trace
  // shows nothing of the last one's last jump under a ceiling.
  ceilingHit = pf::CollisionHit{};
}

}  // namespace dv
