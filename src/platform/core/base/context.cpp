#include "platform/core/base/context.h"

namespace pf {

Context& context() {
  static Context c;
  return c;
}

void resetKeyMapOf(Context& c) {
  for (int k = 0; k < 256; ++k) c.keyMap[k] = uint8_t(k);
  c.keyMapIdentity = true;
}

// A new backend starts from the plain game: no player settings carried over
// from whatever ran before (tests install one per case).
void installBackend(std::unique_ptr<Backend> backend) {
  Context& c = context();
  c.backend = std::move(backend);
  resetKeyMapOf(c);
  c.fullscreen = false;
  c.focusLost = false;
  c.padLayout = PadLayout::Menus;
  c.masterGain[0] = c.masterGain[1] = 1.0f;
  c.masterPercent[0] = c.masterPercent[1] = 100;
}

Backend* currentBackend() { return context().backend.get(); }

}  // namespace pf
