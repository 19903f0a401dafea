// State shared by the facade's operation groups: the backend, the input
// state, the platform clock, the random source and the text settings.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/backend.h"
#include "platform/core/base/random.h"

namespace pf {

constexpr int AUDIO_RATE = 44100;
constexpr int64_t TICKS_PER_SECOND = 3000;
constexpr int64_t TICKS_PER_FRAME = 50;
constexpr int64_t TICKS_PER_MS = 3;

// Moves the platform clock and mixes the audio for the elapsed time.
void advanceClock(int64_t ticks);

struct Context {
  std::unique_ptr<Backend> backend;
  InputState input;
  bool started = false;
  bool closing = false;           // a close request was seen by a pump
  int64_t clockTicks = 0;         // platform clock in 1/3000 s (a frame is 50, a ms is 3)
  int64_t audioFramesMixed = 0;   // audio frames mixed so far (follows the clock)
  int64_t presents = 0;           // frames presented since start()
  Vec3 lightPosition;
  float lightRange = 0, lightAtten[3] = {1, 0, 0};
  Random random;
  int textSize = 16;
  DrawTarget target = DrawTarget::Back;
  bool windowed = true;
  bool cursorVisible = true;      // applied by start() when set before the window exists
  std::string caption = "Dorvane";
  bool fullscreen = false;        // the choice made before start()
  bool focusLost = false;         // latched until takeFocusLoss()
  PadLayout padLayout = PadLayout::Menus;
  // Physical key -> game key code; identity unless remapped.
  uint8_t keyMap[256] = {};
  bool keyMapIdentity = true;
  // Game key codes put in place by setHeldInput: keyHeld answers from them
  // alone until the devices are read again.
  bool heldKeysSet = false;
  bool heldKeys[256] = {};
  float masterGain[2] = {1.0f, 1.0f};  // by SoundCategory
  int masterPercent[2] = {100, 100};
};

// Back to the identity key map (also done when a backend is installed).
void resetKeyMapOf(Context& c);
// Latches the one-shot flags a backend reported in c.input.
void takeInputFlags(Context& c);

Context& context();

}  // namespace pf
