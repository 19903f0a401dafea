#include "enemies/enemy_pass.h"

#include "enemies/enemy_alerts.h"
#include "enemies/types/enemy_types.h"
#include "items/item_pool.h"

namespace dv {

namespace {

void updateByType(Enemy& e) {
  switch (e.type) {
    case 1: updateChaser(e); break;
    case 2: updateGasApple(e); break;
    case 3: updateMissileTank(e); break;
    case 4: updateOrange(e); break;
    case 5: updateBomberBeetle(e); break;
    case 6: updateMineLayer(e); break;
    default: break;
  }
}

void drawByType(Enemy& e) {
  switch (e.type) {
    case 1:
      if (!e.active) return;
      // Refreshed here so that the shots of the next frame test the model
      // where it was drawn.
      pf::setModelPosition(e.model, {e.position.x, e.position.y - float(e.height), e.position.z});
      pf::refreshCollision(e.model, 0);
      pf::drawModel(e.model);
      break;
    case 2: drawGasApple(e); break;
    case 3: drawMissileTank(e); break;
    case 4:
      // The orientation on the shared model is the one the last orange
      // updated left; the draw only places it.
      if (!e.active) return;
      pf::setModelPosition(e.model, e.position);
      pf::drawModel(e.model);
      break;
    case 5: drawBomberBeetle(e); break;
    case 6: drawMineLayer(e); break;
    default: break;
  }
}

}  // namespace

void updateEnemies(World& world) {
  proximityAlert(world);
  for (int i = int(world.enemies.size()) - 1; i >= 0; --i) {
    Enemy& e = world.enemies[size_t(i)];
    updateByType(e);
    for (HitSphere& s : e.hitSpheres) s.center = e.position + s.offset;
    if (e.position.y < FALL_OUT_HEIGHT) e.active = false;
  }
  for (int i = int(world.items.size()) - 1; i >= 0; --i) updateItem(world.items[size_t(i)]);
}

void drawEnemies(World& world) {
  for (int i = int(world.items.size()) - 1; i >= 0; --i) drawItem(world.items[size_t(i)]);
  for (int i = int(world.enemies.size()) - 1; i >= 0; --i) drawByType(world.enemies[size_t(i)]);
}

}  // namespace dv
