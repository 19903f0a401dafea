/*
 * Resolves enemy-tank overlap each frame: damage from each touching enemy, and one push vector
 * that the player update then applies.
 */
#include "gameplay/body_contact.h"

#include "enemies/enemy_movement.h"
#include "game/access.h"
#include "game/world.h"
#include "player/damage.h"
#include "player/player.h"

namespace dv {

void applyBodyContacts() {
  Player& p = player();
  p.contactPush = {0, 0, 0};
  std::vector<Enemy>& pool = world().enemies;
  for (int i = int(pool.size()) - 1; i >= 0; --i) {
    const Enemy& e = pool[size_t(i)];
    if (!e.active) continue;
    const float d = distance(e.position, p.position);
    const int32_t r = e.radius + p.bodyRadius;
    if (!(d < float(r))) continue;
    if (e.contactDamage != 0) applyDamage(p, e.contactDamage);
    // Y is dropped so the push stays horizontal.
    const pf::Vec3 away = normalizeOrZero({p.position.x - e.position.x, 0, p.position.z - e.position.z});
    // The push length is the overlap depth: radii 10 and 20 at distance 25 push by 5.
    p.contactPush = away * (float(r) - d);
  }
}

}  // namespace dv
