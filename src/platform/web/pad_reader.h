// A browser gamepad in the standard mapping, read into the state the pad
// table (core/input/pad_meaning.h) gives a meaning to. Pure: the arrays of
// the Gamepad API come in, so the desktop's tests can check it.
#pragma once

#include "platform/core/input/pad_meaning.h"

namespace pf::web {

// Pads with fewer controls than the standard's read as released there.
PadState standardPad(int axisCount, const double* axes, int buttonCount, const int* pressed,
                     const double* values);

}  // namespace pf::web
