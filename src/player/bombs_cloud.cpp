// The gas cloud of a bomb that went off: 17 drawn frames with the blast sound
// at their start. It advances in the draw, once per drawn frame.
#include "game/access.h"
#include "player/bombs.h"
#include "player/weapon_inputs.h"

namespace dv {

namespace {

constexpr int32_t ECHO_VOLUME = 5;  // the second, faint playback of the blast

}  // namespace

int32_t blastVolume(float d) {
  const int32_t volume = int32_t(255.0f - d / 30.0f + 50.0f);
  return volume > 255 ? 255 : volume;
}

void drawExplosion(PlayerBomb& b) {
  if (b.cloudFrame == 0) {
    const float d = pf::distance(b.position, player().position);
    // Far from the tank the cloud waits, unseen and silent, and keeps its
    // record busy until the tank comes near.
    if (d > CLOUD_WAIT_RANGE) return;
    // Each playback keeps the volume it started with.
    pf::setSoundVolume(bombBlastSound, blastVolume(d));
    pf::playSound(bombBlastSound, pf::PlayMode::Once, true);
    pf::setSoundVolume(bombBlastSound, ECHO_VOLUME);
    pf::playSound(bombBlastSound, pf::PlayMode::Once, true);
  }
  b.cloudFrame += 1;
  // Frames 1..17: the second to the eighteenth cloud file.
  const int32_t model = b.cloudModels[size_t(b.cloudFrame)];
  pf::setModelPosition(model, b.position);
  pf::drawModel(model);
  if (b.cloudFrame == CLOUD_FRAMES) {
    b.exploding = false;
    b.cloudFrame = 0;
  }
}

}  // namespace dv
