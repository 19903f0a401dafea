// Starting, resuming and stopping the playbacks of a sound handle.
#include "platform/core/audio/sound_store.h"
#include "platform/core/audio/sound_table.h"
#include "platform/core/base/context.h"
#include "platform/platform.h"

namespace pf {

namespace {

uint64_t nextStartOrder() {
  static uint64_t order = 0;
  return ++order;
}

// A free buffer (the lowest), or else the one that started longest ago.
Playback& slotToStart(Sound& s) {
  Playback* oldest = &s.slots.front();
  for (Playback& p : s.slots) {
    if (!p.running) return p;
    if (p.startOrder < oldest->startOrder) oldest = &p;
  }
  return *oldest;
}

template <typename S>
auto latestRunning(S& s) -> decltype(&s.slots.front()) {
  decltype(&s.slots.front()) latest = nullptr;
  for (auto& p : s.slots)
    if (p.running && (!latest || p.startOrder > latest->startOrder)) latest = &p;
  return latest;
}

void begin(int handle, Sound& s, PlayMode mode, int64_t position) {
  // A stream's length is unknown until it has played through once; its
  // resume points come from playbacks, so they lie inside it anyway.
  const int64_t length = s.data->length();
  if (length == 0) return;  // an effect whose background decode failed
  Playback& p = slotToStart(s);
  p.running = true;
  p.loop = mode == PlayMode::Loop;
  p.gain = volumeGain(s.volume);
  p.position = length < 0 || position < length ? position : 0;
  p.startOrder = nextStartOrder();
  if (s.data->isStreamed()) p.cursor = cursorAt(s, p.position);
  if (Backend* b = context().backend.get()) b->onSoundStarted(handle, s.path);
}

}  // namespace

void playSound(int sound, PlayMode mode, bool fromStart) {
  Sound* s = findSound(sound);
  if (!s) return;
  if (fromStart) {
    begin(sound, *s, mode, 0);
  } else if (!latestRunning(*s)) {
    // Resuming a sound that is still running leaves it as it is.
    begin(sound, *s, mode, s->resumePosition);
  }
}

void stopSound(int sound) {
  Sound* s = findSound(sound);
  if (!s) return;
  if (Playback* latest = latestRunning(*s)) {
    s->resumePosition = latest->position;
    s->resumeCursor = std::move(latest->cursor);
  }
  for (Playback& p : s->slots) {
    p.running = false;
    p.cursor.reset();
  }
}

bool soundPlaying(int sound) {
  const Sound* s = findSound(sound);
  return s && latestRunning(*s) != nullptr;
}

}  // namespace pf
