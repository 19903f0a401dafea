// Window, frames, the platform clock and random numbers.
#include <algorithm>
#include <vector>

#include "platform/core/base/context.h"
#include "platform/core/base/services.h"
#include "platform/platform.h"

namespace pf {

// The audio owed is the clock's time in device frames minus the frames already mixed. It is mixed
// in chunks of at most 4096 frames, two floats each.
void advanceClock(int64_t ticks) {
  Context& c = context();
  c.clockTicks += ticks;
  const int64_t target = c.clockTicks * AUDIO_RATE / TICKS_PER_SECOND;
  int64_t pending = target - c.audioFramesMixed;
  // Minimised: the playbacks hold their place and the device gets nothing.
  if (c.input.minimized) {
    // The count jumps to the target without mixing, and max keeps it from going backwards.
    c.audioFramesMixed = std::max(c.audioFramesMixed, target);
    return;
  }
  // The buffer is reused across calls.
  static std::vector<float> buffer;
  while (pending > 0) {
    const int n = int(std::min<int64_t>(pending, 4096));
    buffer.assign(size_t(n) * 2, 0.0f);
    // Audio is mixed even without a backend, so playbacks still advance with the clock.
    mixAudio(buffer.data(), n);
    if (c.backend) c.backend->submitAudio(buffer.data(), n);
    pending -= n;
    c.audioFramesMixed += n;
  }
}

void setWindowCaption(const char* utf8) { context().caption = utf8 ? utf8 : ""; }
void setWindowedMode(bool windowed) { context().windowed = windowed; }

int start() {
  Context& c = context();
  if (!c.backend) return -1;
  // A window is requested only when windowed mode is set and fullscreen is not. On failure, no
  // state has changed yet.
  if (c.backend->start(c.caption, c.windowed && !c.fullscreen) != 0) return -1;
  // The pad layout and cursor visibility set before start live in the context and are pushed to
  // the backend now.
  c.backend->setPadLayout(c.padLayout);
  c.started = true;
  c.closing = false;
  c.input = InputState{};
  c.heldKeysSet = false;
  c.clockTicks = 0;
  c.audioFramesMixed = 0;
  c.presents = 0;
  c.textSize = 16;
  c.target = DrawTarget::Back;
  c.backend->setCursorVisible(c.cursorVisible);
  return 0;
}

void shutdown() {
  Context& c = context();
  // Models and media are released before the backend shuts down.
  releaseAllModels();
  releaseAllMedia();
  if (c.backend && c.started) c.backend->shutdown();
  c.started = false;
}

int pumpMessages() {
  Context& c = context();
  // Injected held input lasts only until the next read of the devices.
  c.heldKeysSet = false;
  if (c.backend && c.started) c.backend->pumpMessages(c.input);
  takeInputFlags(c);
  // closing is never cleared here, so once a close is requested every later call returns -1.
  if (c.input.closeRequested) c.closing = true;
  return c.closing ? -1 : 0;
}

void setFullscreen(bool on) {
  Context& c = context();
  c.fullscreen = on;
  if (c.backend) c.backend->setFullscreen(on);
}

bool fullscreen() {
  const Context& c = context();
  // After start the backend answers; before start, the requested setting is returned.
  return c.backend && c.started ? c.backend->fullscreen() : c.fullscreen;
}

bool isClosing() { return context().closing; }

void present() {
  Context& c = context();
  if (c.backend && c.started) c.backend->present();
  ++c.presents;
  // The clock advances one frame per present even without a backend.
  advanceClock(TICKS_PER_FRAME);
}

int64_t presentCount() { return context().presents; }

void setFastForward(int factor) {
  Context& c = context();
  if (c.backend) c.backend->setFastForward(factor < 1 ? 1 : factor);
}

void setDrawTarget(DrawTarget target) {
  Context& c = context();
  c.target = target;
  if (c.backend && c.started) c.backend->setDrawTarget(target);
}

void sleepMs(int ms) {
  if (ms <= 0) return;
  Context& c = context();
  // Advance in small steps so the audio device keeps being fed.
  int left = ms;
  while (left > 0) {
    // Sleeps in steps of at most 10 ms. A 25 ms sleep runs 10, 10 and 5.
    const int step = std::min(left, 10);
    if (c.backend && c.started) c.backend->sleepRealMs(step);
    advanceClock(step * TICKS_PER_MS);
    left -= step;
  }
}

int64_t clockMicros() { return context().clockTicks * 1000 / TICKS_PER_MS; }

void seedRandom(uint32_t seed) { context().random.seed(seed); }
int randomInt(int n) { return context().random.upTo(n); }
const RandomState& randomState() { return context().random.state(); }
bool setRandomState(const RandomState& state) { return context().random.restore(state); }

}  // namespace pf
