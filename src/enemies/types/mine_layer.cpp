// Type 6. Until its full behaviour lands the record only keeps the rules
// every enemy follows: nothing while inactive, and the common death in the
// first update that finds it dead, so a killed record never lingers. The draw
// shows its model lowered by its height.
#include "enemies/types/enemy_types.h"
#include "enemies/types/interim_hooks.h"

namespace dv {

void updateMineLayer(Enemy& e) { updateWithCommonDeath(e); }

void drawMineLayer(Enemy& e) { drawLoweredModel(e); }

}  // namespace dv
