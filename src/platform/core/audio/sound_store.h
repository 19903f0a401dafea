// Sounds behind the facade's sound handles, and the mixer that plays them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/audio/mp3_decoder.h"

namespace pf {

// Makes a sound handle over PCM already in memory (tests, tools).
int createSoundFromPcm(std::shared_ptr<const PcmBuffer> pcm, const std::string& name, int buffers = 3);

// Off (the default, kept by the headless backend and the simulator): a
// load decodes the whole file at once. On (the real game): a load reads the
// file and checks its start; files up to `streamAboveBytes` (the effects)
// are decoded on the background thread, larger ones (the music) are
// decoded in pieces as they play. What plays, and when each playback
// ends, is the same either way.
constexpr size_t DEFAULT_STREAM_ABOVE_BYTES = size_t(128) << 10;
void decodeSoundsLazily(bool on, size_t streamAboveBytes = DEFAULT_STREAM_ABOVE_BYTES);

// Linear amplitude of a 0..255 volume: 10*log10(v/255) dB, 0 is silent.
float volumeGain(int volume);

}  // namespace pf
