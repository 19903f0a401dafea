#include "platform/web/pad_reader.h"

namespace pf::web {

PadState standardPad(int axisCount, const double* axes, int buttonCount, const int* pressed,
                     const double* values) {
  PadState p;
  float* const sticks[4] = {&p.leftX, &p.leftY, &p.rightX, &p.rightY};
  for (int a = 0; a < 4 && a < axisCount; ++a) *sticks[a] = float(axes[a]);
  for (int b = 0; b < PAD_BUTTONS && b < buttonCount; ++b) p.buttons[b] = pressed[b] != 0;
  // The triggers are buttons with a value in this mapping.
  if (buttonCount > PAD_LT) p.leftTrigger = float(values[PAD_LT]);
  if (buttonCount > PAD_RT) p.rightTrigger = float(values[PAD_RT]);
  return p;
}

}  // namespace pf::web
