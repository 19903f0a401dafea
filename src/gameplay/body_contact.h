// The touch between enemies and the tank, once per frame between the enemy
// pass and the player update.
#pragma once

namespace dv {

// Resets the tank's contactPush, then for every active enemy from the last
// record to the first that overlaps the tank: its contactDamage through the
// damage rule, and contactPush = the horizontal push out of the overlap.
// Every touching enemy overwrites the push, so the lowest index wins. An
// enemy centred exactly above or below the tank has no horizontal direction:
// its push is (0, 0, 0), written like any other.
void applyBodyContacts();

}  // namespace dv
