// Dropping every sound and image handle with the caches behind them.
#include "platform/core/audio/sound_table.h"
#include "platform/core/base/services.h"
#include "platform/core/image/image_store.h"

namespace pf {

void releaseAllMedia() {
  releaseAllSounds();
  releaseAllImages();
}

}  // namespace pf
