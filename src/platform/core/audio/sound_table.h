// The sound handles shared by the store, the playback operations and the
// mixer. Main thread only: the platform clock calls the mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/audio/sound_data.h"
#include "platform/core/audio/stream_cursor.h"
#include "platform/platform.h"

namespace pf {

// One playback buffer of a handle.
struct Playback {
  bool running = false;
  bool loop = false;
  float gain = 1.0f;        // latched from the handle's volume when it started
  int64_t position = 0;     // next frame to mix
  uint64_t startOrder = 0;  // larger = started later; picks the oldest to reuse
  std::shared_ptr<StreamCursor> cursor;  // streamed sounds: the decoder at `position`
};

struct Sound {
  std::shared_ptr<SoundData> data;  // shared by every handle of one path
  std::string path;
  int volume = 255;
  int loopStartMs = -1;        // -1: loops restart at 0
  SoundCategory category = SoundCategory::Effects;  // picks the master volume
  int64_t resumePosition = 0;  // where the last stop left the playback
  std::vector<Playback> slots;
  // Streamed sounds: the decoder the last stop left at resumePosition, and
  // the next loop's decoder, made ahead on the background thread.
  std::shared_ptr<StreamCursor> resumeCursor;
  std::unique_ptr<PreparedCursor> loopCursor;
};

// nullptr for an invalid handle.
Sound* findSound(int handle);
std::vector<Sound>& soundTable();

// Frame a looping playback of `s` continues at after its last frame, for a
// sound of `length` frames.
int64_t loopStartFrame(const Sound& s, int64_t length);
// A streamed sound's decoder at `frame`: the one kept by the last stop or
// made ahead for the loop when it stands there, else a new one.
std::shared_ptr<StreamCursor> cursorAt(Sound& s, int64_t frame);

void releaseAllSounds();

}  // namespace pf
