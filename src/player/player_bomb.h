// One thrown bomb of the tank. 30 records, built from one template.
#pragma once

#include <array>
#include <cstdint>

#include "game/enemy.h"
#include "platform/platform.h"

namespace dv {

struct PlayerBomb {
  pf::Vec3 position;
  pf::Vec3 velocity;
  float fuseMargin = 50.0f;      // added to an enemy's radius by the proximity fuse
  float throwSpeed = 50.0f;
  int32_t* scoreTarget = nullptr;  // the owning player's score
  int32_t blastRadius = 700;
  std::array<int32_t, 18> cloudModels = noModels<18>();  // c_gass01..18
  int32_t shellModel = -1;
  bool flying = false;
  bool exploding = false;        // its gas cloud is playing
  int32_t cloudFrame = 0;        // 0..17
};

constexpr int BOMB_POOL_SIZE = 30;

// The blast sound of every bomb: "sound/bombexp.mp3", loaded by the first template.
extern int32_t bombBlastSound;

// The record every bomb of a pool is copied from; shares its model handles.
PlayerBomb makeBombTemplate(int32_t* scoreTarget);

}  // namespace dv
