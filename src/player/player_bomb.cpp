/*
 * Builds the record each pooled bomb is copied from: loads the blast sound on the first call only,
 * then the shell model and 18 cloud models, and sets the bomb's values.
 */
#include "player/player_bomb.h"

#include <cstdio>

namespace dv {

int32_t bombBlastSound = -1;

PlayerBomb makeBombTemplate(int32_t* scoreTarget) {
  if (bombBlastSound == -1) bombBlastSound = pf::loadSound("sound/bombexp.mp3");
  PlayerBomb bomb;
  bomb.shellModel = pf::loadModel("model/BombShell.mqo");
  for (int i = 0; i < 18; ++i) {
    char path[64];
    // i + 1 numbers the files 01..18, one for each of cloudModels' 18 slots.
    std::snprintf(path, sizeof path, "model/c_gass%02d.mqo", i + 1);
    bomb.cloudModels[size_t(i)] = pf::loadModel(path);
  }
  bomb.fuseMargin = 50.0f;
  bomb.throwSpeed = 50.0f;
  bomb.scoreTarget = scoreTarget;
  bomb.flying = false;
  bomb.exploding = false;
  bomb.cloudFrame = 0;
  bomb.blastRadius = 700;
  return bomb;
}

}  // namespace dv
