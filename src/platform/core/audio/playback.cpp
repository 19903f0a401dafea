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

const Playback* latestRunning(const Sound& s) {
  const Playback* latest = nullptr;
  for (const Playback& p : s.slots)
    if (p.running && (!latest || p.startOrder > latest->startOrder)) latest = &p;
  return latest;
}

void begin(int handle, Sound& s, PlayMode mode, int64_t position) {
  Playback& p = slotToStart(s);
  p.running = true;
  p.loop = mode == PlayMode::Loop;
  p.gain = volumeGain(s.volume);
  p.position = position < s.pcm->frames() ? position : 0;
  p.startOrder = nextStartOrder();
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
  if (const Playback* latest = latestRunning(*s)) s->resumePosition = latest->position;
  for (Playback& p : s->slots) p.running = false;
}

bool soundPlaying(int sound) {
  const Sound* s = findSound(sound);
  return s && latestRunning(*s) != nullptr;
}

}  // namespace pf
