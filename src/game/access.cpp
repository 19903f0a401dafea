/*
 * setAccessPoints fills three file-local pointers; each accessor dereferences its pointer as
 * stored, so it must run afterwards.
 */
#include "game/access.h"

namespace dv {

namespace {
Game* gGame = nullptr;
Player* gPlayer = nullptr;
World* gWorld = nullptr;
}  // namespace

Game& game() { return *gGame; }
Player& player() { return *gPlayer; }
World& world() { return *gWorld; }

void setAccessPoints(Game* g, Player* p, World* w) {
  gGame = g;
  gPlayer = p;
  gWorld = w;
}

}  // namespace dv
