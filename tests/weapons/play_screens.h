// The table screens with the enemy and item passes in the frame, for looking
// at weapons and enemies on the real backend.
#pragma once

#include "common/table_screens.h"
#include "enemies/enemy_factory.h"
#include "enemies/enemy_pass.h"
#include "items/item_pool.h"
#include "player/bombs.h"
#include "player/shots.h"
#include "weapons/weapon_prototypes.h"

namespace screens {

class PlayScreens : public TableScreens {
 protected:
  explicit PlayScreens(std::string prefix) : TableScreens(std::move(prefix)) {}
  void SetUp() override {
    // Program-wide handles survive the platform of the previous test.
    dv::hitSound = -1;
    dv::bombBlastSound = -1;
    TableScreens::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dv::buildItemPool(world);
    dv::markOrangeModelUnloaded();
    dv::forgetWeaponPrototypes();
    // Other windowed tests share the X server; raw pointer motion they cause
    // reaches every window in relative mode, so the aim ignores the mouse here.
    tank->mouseSensitivity = 0.0f;
    dv::resetFireInput();
    dv::resetBombLatch();
  }
  void updateWorld() override { dv::updateEnemies(world); }
  void drawWorld() override { dv::drawEnemies(world); }
};

}  // namespace screens
