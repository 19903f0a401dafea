// Damage and the blink that shows the protection after a hit.
#include "player/damage.h"

namespace dv {

namespace {
constexpr int32_t PROTECTION_PER_POINT = 3;  // frames of protection per point of damage
}

bool applyDamage(Player& p, int points) {
  if (p.invulnerableTimer != 0) return false;
  p.hp -= points;
  p.invulnerableTimer = PROTECTION_PER_POINT * points;
  return true;
}

// Two frames off, two frames on; a timer of 0 or 1 shows the tank.
bool tankShownAt(int invulnerableTimer) { return invulnerableTimer % 4 < 2; }

}  // namespace dv
